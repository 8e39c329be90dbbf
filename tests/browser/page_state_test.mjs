// What the workbench page says, and what it shows of the server, as a panel
// builder meets it in Debian's chromium: a failed save is still said, and
// stands out, seconds later; Undo, Redo and "unsaved changes" follow the
// server's edits after a page reload and after the panel.cfg changed on
// disk, and the window shown stays shown; Load again with unsaved edits asks
// first; a paste too large for one request is refused before it is sent,
// with the reason; an edit made in one tab, or by a script, is said in every
// other tab, and not in the one that made it; a window too large to draw is
// said as that, not as a module's fault. Each case has a server, watching
// the panel's files, and a page of its own.
//
// node page_state_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { mkdirSync, writeFileSync } from "node:fs";
import { test } from "node:test";
import assert from "node:assert/strict";

import { gauges, panelForEachCase, readPanel, save, when } from "./panel_edit_support.mjs";
import { get, send } from "./workbench_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);
const panel = panelForEachCase({ playwrightDir, dist, gaugehost, runner }, { watch: true });

const json = { "Content-Type": "application/json" };
const state = async (port) => JSON.parse((await get(port, "/api/state")).body);
// The state once `ready` holds for it; while a new load starts, the server may not answer.
async function stateWhen(port, ready, what) {
  const last = await when(() => state(port).catch(() => null), (now) => now !== null && ready(now));
  if (last === null || !ready(last)) assert.fail(`${what}; the state is load ${last?.load}, window ${last?.window}`);
  return last;
}

// An edit sent past the page, as a script or another tab sends it.
async function editElsewhere(port, action, body) {
  const answer = await send(port, "POST", "/api/panel/" + action, json, JSON.stringify(body));
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

// What the page's Undo, Redo and edit state show, once they show `expected`.
async function buttonsShow(page, expected) {
  const read = () => page.evaluate(() => ({ undo: !document.getElementById("undo").disabled,
    redo: !document.getElementById("redo").disabled, state: document.getElementById("edit-state").textContent }));
  const shown = await when(read, (now) => JSON.stringify(now) === JSON.stringify(expected));
  assert.deepEqual(shown, expected);
}

test("a failed save is still said, as a failure, two seconds later", async () => {
  const { page, port, panelPath, original } = panel;
  await editElsewhere(port, "place", { window: 0, gauge: "gauge01", x: 710, y: 40 });
  await buttonsShow(page, { undo: true, redo: false, state: "unsaved changes" });
  // A save's lock that is there already, as one a save cut short leaves: the save cannot be made.
  mkdirSync(panelPath + ".lock");
  const saved = page.waitForResponse((r) => r.url().endsWith("/api/panel/save"));
  await page.locator("#save").click();
  assert.notEqual((await saved).status(), 200);
  await page.waitForTimeout(2000);
  assert.match(await page.locator("#status").textContent(), /^The panel\.cfg is not saved: .*lock/);
  assert.equal(await page.locator("#status").getAttribute("class"), "failure");
  assert.equal(await page.locator("#edit-state").textContent(), "unsaved changes");
  assert.equal(readPanel(panelPath), original);
  // Dismissed, it is gone from the line and still among the messages before it.
  await page.locator("#status-dismiss").click();
  assert.equal(await page.locator("#status").textContent(), "");
  assert.match(await page.locator("#messages-list li").first().textContent(), /The panel\.cfg is not saved/);
});

test("Undo, Redo and unsaved follow the server after a page reload and a change on disk", async () => {
  const { page, port, panelPath, original } = panel;
  await editElsewhere(port, "place", { window: 0, gauge: "gauge01", x: 710, y: 40 });
  await buttonsShow(page, { undo: true, redo: false, state: "unsaved changes" });

  await page.reload();
  await page.waitForSelector("#picture[data-frame]");
  await page.locator("#edit-mode").check();
  await buttonsShow(page, { undo: true, redo: false, state: "unsaved changes" });
  await page.locator("#undo").click();
  await buttonsShow(page, { undo: false, redo: true, state: "saved" });

  // Window01 shown; then the file changes on disk and the server loads it again.
  await page.selectOption("#window", "1");
  await stateWhen(port, (s) => s.window === 1, "Window01 should be shown");
  writeFileSync(panelPath, original.replace("gauge03=selvane!selvane, 400, 200, 100", "gauge03=selvane!selvane, 410, 200, 100"));
  const reloaded = await stateWhen(port, (s) => s.load === 2 && s.window === 1, "the new load should show Window01");
  assert.equal(reloaded.can_redo, false);
  await page.waitForFunction(() => document.getElementById("window").value === "1");
  await buttonsShow(page, { undo: false, redo: false, state: "saved" });
});

test("Load again with unsaved edits asks first, and keeps them when told no", async () => {
  const { page, port } = panel;
  await editElsewhere(port, "place", { window: 0, gauge: "gauge01", x: 710, y: 40 });
  await buttonsShow(page, { undo: true, redo: false, state: "unsaved changes" });
  const reloads = [];
  page.on("request", (request) => { if (request.url().endsWith("/api/reload")) reloads.push(request); });

  const refused = new Promise((resolve) => page.once("dialog", async (dialog) => {
    resolve(dialog.message());
    await dialog.dismiss();
  }));
  await page.locator("#reload-panel").click();
  assert.match(await refused, /unsaved changes/);
  await page.waitForFunction(() => /Not loaded again/.test(document.getElementById("status").textContent));
  assert.equal(reloads.length, 0);
  const kept = await state(port);
  assert.deepEqual([kept.load, kept.unsaved], [1, true]);

  page.once("dialog", (dialog) => dialog.accept());
  await page.locator("#reload-panel").click();
  const after = await stateWhen(port, (s) => s.load === 2, "the panel should be loaded again");
  assert.equal(after.unsaved, false);
  assert.equal(reloads.length, 1);
});

test("a paste too large for one request is refused before it is sent, with the reason", async () => {
  const { page, port, panelPath, original } = panel;
  // Forty gauges, each with a parameter of 2,000 characters: their copies are about 80 KiB in one batch.
  const parameter = "p".repeat(2000);
  for (const from of [0, 20]) {
    await editElsewhere(port, "batch", { edits: Array.from({ length: 20 }, (_, i) => ({ edit: "add", window: 0,
      name: "selvane!selvane", x: 10 * (from + i), y: 400, width: 50, height: 20, parameter })) });
  }
  const before = (await gauges(port)).length;
  await page.waitForFunction((count) => document.querySelectorAll("#frames .frame").length === count, before);
  const batches = [];
  page.on("request", (request) => { if (request.url().endsWith("/api/panel/batch")) batches.push(request); });
  await page.keyboard.press("Control+a");
  await page.keyboard.press("Control+c");
  await page.keyboard.press("Control+v");
  await page.waitForFunction(() => document.getElementById("status").className === "failure");
  assert.match(await page.locator("#status").textContent(),
    new RegExp(`^Not sent: ${before} gauges in one edit are \\d+ KiB, more than the 64 KiB`));
  assert.equal(batches.length, 0);
  assert.equal((await gauges(port)).length, before);
  assert.notEqual((await get(port, "/api/panel/text")).body, original); // the forty, unsaved
  assert.equal(readPanel(panelPath), original);
});

test("an edit in one tab is said in the other, and not in the one that made it", async () => {
  const { page, port } = panel;
  const other = await panel.openAnother();
  const line = (tab) => tab.locator("#status").textContent();
  const saidElsewhere = (tab, what) => tab.waitForFunction((text) =>
    document.getElementById("status").textContent === "Edited in another tab or by a script: " + text, what);
  // What a tab has said of edits elsewhere, the line and the earlier messages both.
  const elsewhereSaid = (tab) => tab.evaluate(() => [document.getElementById("status"),
    ...document.querySelectorAll("#messages-list li")].filter((said) => /another tab/.test(said.textContent)).length);
  try {
    // A script's edit is another's for both tabs.
    await editElsewhere(port, "place", { window: 0, gauge: "gauge01", x: 710, y: 40 });
    await saidElsewhere(page, "a gauge placed.");
    await saidElsewhere(other, "a gauge placed.");

    // An undo in the first tab is said in the second alone.
    await page.locator("#undo").click();
    await saidElsewhere(other, "an edit undone.");
    await buttonsShow(page, { undo: false, redo: true, state: "saved" });
    await page.waitForTimeout(1000); // frames enough to have passed the undo's revision
    assert.equal(await line(page), "");
    assert.equal(await elsewhereSaid(page), 1);

    // A save in the second, the other way round.
    await save(other);
    await saidElsewhere(page, "the panel.cfg saved.");
    await other.waitForTimeout(1000);
    assert.doesNotMatch(await line(other), /another tab/);
    assert.equal(await elsewhereSaid(other), 2);
  } finally {
    await other.close();
  }
});

test("a window the file has that is larger than gaugehost draws is said as such, not as a module's fault", async () => {
  const { page, port, panelPath, original } = panel;
  const huge = original.replace("[Window00]\nfile=panel.bmp\nsize_mm=800\n", "[Window00]\nfile=panel.bmp\nsize_mm=5000,5000\n");
  assert.notEqual(huge, original);
  writeFileSync(panelPath, huge, "latin1");
  await stateWhen(port, (now) => now.load === 2 && now.draw_error, "the window drawn again");
  await page.waitForFunction(() => document.getElementById("fault").className === "shown");
  const said = await page.locator("#fault-text").textContent();
  assert.match(said, /^Not drawn: gaugehost cannot draw .*larger than gaugehost draws/);
  assert.doesNotMatch(said, /module faulted/);
});
