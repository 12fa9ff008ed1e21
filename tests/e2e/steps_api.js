// The read API from outside (called once by panel_test.js after the hours
// steps, with the administrator logged on): the administrator creates a
// personal token on My Details and sees it once; curl reads the API with it
// and jq picks the answer apart; Python's json reads a week's hours of every
// user and finds the same minutes as the CSV export of that week; every
// answer, refusals included, fits the served OpenAPI document (a real
// OpenAPI 3.1 validator for the document, ajv for the answers); revoking
// the token on the same page ends it.

"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");

const { apiSchemaChecker } = require("./api_schema_check");
const h = require("./panel_helpers");
const { check, expectText } = h;

// Reads the API's hours of every user for the week and compares each worked
// day with the CSV export of that user's week (argv: base, from, to, then
// pairs of address and CSV file); the token comes in KAVRIX_API_TOKEN.
const PYTHON_COMPARE = String.raw`
import csv, json, os, sys, urllib.request
base, start, end = sys.argv[1:4]
files = dict(zip(sys.argv[4::2], sys.argv[5::2]))
request = urllib.request.Request(base + "api/v1/hours?from=" + start + "&to=" + end,
                                 headers={"Authorization": "Bearer " + os.environ["KAVRIX_API_TOKEN"]})
hours = json.load(urllib.request.urlopen(request))
compared = 0
for user in hours["users"]:
    rows = {}
    with open(files[user["email"]], newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            if len(row["Date"]) == 10:
                rows[row["Date"]] = row
    for day in user["days"]:
        row = rows.pop(day["date"], None)
        if row is None:
            assert day["worked"] == 0, (user["email"], day)
            continue
        for key, column in (("worked", "Total minutes"), ("breaks", "Break(s) minutes"), ("manual", "Manual minutes")):
            assert day[key] == int(row[column]), (user["email"], day, key, row)
        compared += 1
    assert not rows, ("days in the CSV but not in the API", user["email"], rows)
print("compared", compared, "worked days of", len(hours["users"]), "users")
`;

module.exports = async function runApiSteps(ctx) {
  const { page, base, step, admin, temp } = ctx;
  let token = "";
  const week = h.thisWeek();
  const shell = (script) => childProcess.execFileSync("bash", ["-c", script], {
    env: Object.assign({}, process.env, { KAVRIX_API_TOKEN: token, KAVRIX_BASE: base }), encoding: "utf8",
  });

  await step("My Details creates an API token, shown once", async () => {
    await h.open(page, base + "mainpage");
    await h.clickAndLoad(page, page.getByText("View my details", { exact: true }), /\/userdetail\?/, "API token");
    await h.clickAndLoad(page, page.locator("#createapitoken"), null, "Copy this token now: it is not shown again.");
    token = await page.locator("#apitoken").inputValue();
    check(/^[0-9a-f]{32}$/.test(token), "the shown token is \"" + token + "\"");
  }, { phone: true });

  await step("My Details opened again does not show the token", async () => {
    await h.open(page, base + "userdetail?seluser=" + encodeURIComponent(admin.email), "A token created ");
    check(await page.locator("#apitoken").count() === 0, "the token is shown again");
    check(!(await page.content()).includes(token), "the page holds the token");
  });

  await step("curl reads the API with the token and jq picks the answer apart", async () => {
    const emails = shell("curl -sS -H \"Authorization: Bearer $KAVRIX_API_TOKEN\" \"${KAVRIX_BASE}api/v1/users\" | " +
                         "jq -r '.users[].email'").trim().split("\n");
    check(emails.includes(admin.email), "jq found no administrator among " + JSON.stringify(emails));
    const refusal = shell("curl -sS -H 'Authorization: Bearer 00000000000000000000000000000000' " +
                          "\"${KAVRIX_BASE}api/v1/presence\" | jq -r '.status, .error'").trim();
    check(refusal === "401\nUnknown or revoked API token.", "a wrong token was answered " + refusal);
    const cookieOnly = shell("curl -sS -o /dev/null -w '%{http_code}' \"${KAVRIX_BASE}api/v1/users\"");
    check(cookieOnly === "401", "a call without a token got " + cookieOnly);
  });

  await step("Python's json reads the week's hours: the same minutes as the CSV export", async () => {
    const users = JSON.parse(shell("curl -sS -H \"Authorization: Bearer $KAVRIX_API_TOKEN\" \"${KAVRIX_BASE}api/v1/users\""));
    const args = [base, week.from, week.to];
    for (const user of users.users) {
      // The browser fetches the export as its "Export CSV" link would, with its session.
      const csv = await page.evaluate(async (url) => {
        const answer = await fetch(url);
        return answer.status + "\n" + await answer.text();
      }, base + "viewhours.csv?seluser=" + encodeURIComponent(user.email) + "&startdate=" + week.from +
         "&enddate=" + week.to);
      check(csv.startsWith("200\nName,Email,Date,"), "the CSV export of " + user.email + " answered " + csv.slice(0, 200));
      const file = path.join(temp, "api-week-" + user.email + ".csv");
      fs.writeFileSync(file, csv.slice(4));
      args.push(user.email, file);
    }
    const script = path.join(temp, "api_compare.py");
    fs.writeFileSync(script, PYTHON_COMPARE);
    const out = childProcess.execFileSync("python3", [script, ...args], {
      env: Object.assign({}, process.env, { KAVRIX_API_TOKEN: token }), encoding: "utf8",
    });
    const match = /compared (\d+) worked days/.exec(out);
    check(match && Number(match[1]) >= 1, "Python compared no worked day: " + out);
  });

  await step("every API answer fits the served OpenAPI document", async () => {
    const documentAnswer = await page.request.get(base + "api/v1/openapi.json");
    check(documentAnswer.status() === 200, "the document answered " + documentAnswer.status());
    const checkAnswer = await apiSchemaChecker(await documentAnswer.json());
    const calls = [
      ["/users", "", 200], ["/presence", "", 200],
      ["/hours", "?from=" + week.from + "&to=" + week.to, 200],
      ["/hours", "?user=" + encodeURIComponent(admin.email) + "&from=" + week.from, 200],
      ["/leave", "", 200], ["/leave", "?year=" + week.monday.getFullYear(), 200],
      ["/hours", "?from=" + week.to + "&to=" + week.from, 400], ["/leave", "?year=20x6", 400],
      ["/hours", "?user=nobody%40example.com&from=" + week.from, 404],
    ];
    const problems = [];
    for (const [where, query, status] of calls) {
      const answer = await page.request.get(base + "api/v1" + where + query,
                                            { headers: { Authorization: "Bearer " + token } });
      if (answer.status() !== status) problems.push(where + query + " answered " + answer.status());
      problems.push(...checkAnswer(where, answer.status(), await answer.text()));
    }
    // The browser's own session cookie lets nobody in.
    const session = (await page.context().cookies(base)).find((cookie) => cookie.name === "sess");
    check(session, "the browser has no session cookie");
    const withCookie = shell("curl -sS -w '\\n%{http_code}' -H 'Cookie: sess=" + session.value + "' " +
                             "\"${KAVRIX_BASE}api/v1/users\"").split("\n");
    if (withCookie[1] !== "401") problems.push("the session cookie alone got " + withCookie[1]);
    problems.push(...checkAnswer("/users", Number(withCookie[1]), withCookie[0]));
    check(problems.length === 0, problems.join("\n"));
  });

  await step("revoking the token on My Details ends it", async () => {
    await h.clickAndLoad(page, page.locator("#revokeapitoken"), null, "The API token has been revoked.");
    check(await page.locator("#createapitoken").count() === 1, "no button to create a new token");
    const status = shell("curl -sS -o /dev/null -w '%{http_code}' -H \"Authorization: Bearer $KAVRIX_API_TOKEN\" " +
                         "\"${KAVRIX_BASE}api/v1/users\"");
    check(status === "401", "the revoked token got " + status);
  }, { phone: true });
};
