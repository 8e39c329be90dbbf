// The panel's findings in the workbench page, as a panel builder reads them
// in Debian's chromium: listed beside the window with their check, line and
// key, a click on one showing its window and marking its gauge, selected
// in edit mode. Each case has a server and a page of its own.
//
// node panel_findings_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { appendFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, afterEach, before, test } from "node:test";
import assert from "node:assert/strict";

import { endCase, simulatorFolders } from "./panel_edit_support.mjs";
import { launchChromium, openPage, serve } from "./workbench_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);

let browser;
let current;

before(async () => { browser = await launchChromium(playwrightDir); });
after(async () => { await browser?.close(); });
afterEach(() => endCase(current));

// torvik whose install refuses its mouse table (its second record of kind
// 9), which its own checks fail.
function writeBrokenTorvik(path) {
  const module = readFileSync(join(dist, "torvik.gau"));
  const tableStart = Buffer.concat([Buffer.from([1, 0, 0, 0]), Buffer.alloc(16), Buffer.from([0xff, 0xff, 0xff, 0xff, 2, 0xa4, 0, 0])]);
  const at = module.indexOf(tableStart);
  assert.ok(at >= 0 && module.indexOf(tableStart, at + 1) < 0);
  module.writeUInt32LE(9, at + 44);
  writeFileSync(path, module);
}

// The test panel (its gauge04 from a module that is not there) with a
// gauge of Window01 out of its window and one of a module that fails its
// own checks, served and its page open.
async function servedPanel(...options) {
  current = simulatorFolders(dist);
  writeBrokenTorvik(join(current.root, "Gauges", "broken.gau"));
  appendFileSync(current.panelPath, "gauge01=selvane!selvane, 180, 10\r\ngauge02=broken!TAVO_TORVIK, 0, 40, 60, 13\r\n");
  current.served = await serve({ gaugehost, runner }, current.panelPath, "--no-watch", ...options);
  current.page = await openPage(browser, current.served.url);
  await current.page.locator("#findings-list li").first().waitFor();
  return current;
}

const finding = (page, text) => page.locator("#findings-list li", { hasText: text });

test("the page lists the panel's findings, and a click shows the gauge's window and marks it", async () => {
  const { page } = await servedPanel();
  const missing = finding(page, "gauge-modules");
  assert.match(await missing.textContent(), /^FAILED gauge-modules: line 21: gauge04: gauge04 \(bendix!ADF\): no module bendix in /);
  const outside = finding(page, "gauges-inside");
  assert.match(await outside.textContent(), /^warning gauges-inside: line \d+: gauge01: .*past the right edge of \[Window01\]/);

  await outside.click();
  await page.waitForFunction(() => document.getElementById("window").value === "1");
  const mark = page.locator("#finding-mark");
  await mark.waitFor();
  assert.deepEqual(await mark.evaluate((m) => [m.style.left, m.style.top]), ["180px", "10px"]);

  await missing.click();
  await page.waitForFunction(() => document.getElementById("window").value === "0");
  await page.waitForFunction(() => document.getElementById("finding-mark").style.left === "550px");
  assert.equal(await mark.evaluate((m) => m.style.top), "200px");
});

test("in edit mode a click on a finding selects its gauge, the modules' own checks' among them", async () => {
  const { page } = await servedPanel("--edit");
  await page.locator("#edit-mode").check();
  await finding(page, "gauge-modules").click();
  await page.locator('#frames .frame.selected[data-gauge="gauge04"]').waitFor();
  assert.equal(await page.locator("#frames .frame.selected").count(), 1);

  // Run behind the server: listed once in, the line that said they run gone.
  const ownChecks = finding(page, "module-checks: line").first();
  await ownChecks.waitFor({ timeout: 600_000 });
  assert.match(await ownChecks.textContent(),
    /^FAILED module-checks: line \d+: gauge02: broken\.gau: routines: gauge "TAVO_TORVIK": OnInstall: InstallMouseList: mouse record 2 has unknown kind 9$/);
  await page.waitForFunction(() => document.getElementById("findings-checking").hidden);
  await ownChecks.click();
  await page.waitForFunction(() => document.getElementById("window").value === "1");
  await page.locator('#frames .frame.selected[data-gauge="gauge02"]').waitFor();
  assert.equal(await page.locator("#frames .frame.selected").count(), 1);
});
