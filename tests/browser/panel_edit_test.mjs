// The panel.cfg edited in the workbench page, as a panel builder does it with
// mouse and keys in Debian's chromium: a gauge dragged and saved (one line of
// the file changes, the picture shows it moved), one resized by its corner in
// its proportions, one moved by the arrow keys, one added from the Gauges
// folder's list, removed, and the removal undone and done again; a save over
// a file changed on disk offers to overwrite it; out of edit mode a click
// reaches the gauge again. Each case starts from the test panel as it is
// committed, with a server and a page of its own, so that one failure does
// not hide the others.
//
// node panel_edit_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import assert from "node:assert/strict";

import { at, drag, frameShows, gauges, gaugesWhen, grip, panelForEachCase, readPanel, save, saved, when }
  from "./panel_edit_support.mjs";
import { clickGauge, get, pixels } from "./workbench_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);
const panel = panelForEachCase({ playwrightDir, dist, gaugehost, runner });

// The mean difference of two boxes' pixels, colour by colour.
const difference = (a, b) => a.reduce((total, c, i) => total + Math.abs(c - b[i]), 0) / a.length;

// gauge00 (torvik at 20,40) dragged by 30,25 from a point no other gauge covers.
async function dragGauge00(page, port) {
  await drag(page, [30, 50], [60, 75]);
  await gaugesWhen(port, (list) => at(list, "gauge00").x === 50 && at(list, "gauge00").y === 65, "gauge00 should be at 50,65");
  await frameShows(page, "gauge00", [50, 65, 661, 140]);
}

test("a dragged gauge moves in the state and in the picture, unsaved", async () => {
  const { page, port } = panel;
  // Its HDG lamp (at 292,62 in the gauge) shows 30,25 further on.
  const lamp = [20 + 292, 40 + 62, 35, 35];
  const lampShown = await pixels(page, ...lamp);
  await dragGauge00(page, port);
  // The state can show an edit a frame before the picture does.
  const movedLamp = await when(() => pixels(page, lamp[0] + 30, lamp[1] + 25, 35, 35),
    (shown) => difference(shown, lampShown) < 2);
  assert.ok(difference(movedLamp, lampShown) < 2, `the lamp should show 30,25 further (${difference(movedLamp, lampShown)})`);
  const leftBehind = await pixels(page, ...lamp);
  assert.ok(difference(leftBehind, lampShown) > 20, `the lamp should have left ${lamp} (${difference(leftBehind, lampShown)})`);
  assert.equal(await page.locator("#edit-state").textContent(), "unsaved changes");
});

test("a save changes one line of the file and keeps the file as it was aside", async () => {
  const { page, port, panelPath, original } = panel;
  await dragGauge00(page, port);
  await saved(page);
  const [before, after] = [original, readPanel(panelPath)].map((text) => text.split("\n"));
  assert.equal(after.length, before.length);
  const changed = after.flatMap((line, i) => (line === before[i] ? [] : [[before[i], line]]));
  assert.deepEqual(changed, [["gauge00=torvik!TAVO_TORVIK, 20, 40", "gauge00=torvik!TAVO_TORVIK, 50, 65"]]);
  assert.equal(readPanel(panelPath + ".bak"), original);
});

test("a gauge resized by its corner keeps its proportions; with Shift, width and height apart", async () => {
  const { page, port, panelPath } = panel;
  // gauge03 (selvane, 100 x 40 at 400,200) by its corner: 50 wider, and as
  // much taller as its proportions say, wherever the pointer goes up or down.
  const start = at(await gauges(port), "gauge03");
  assert.deepEqual([start.x, start.y, start.width, start.height], [400, 200, 100, 40]);
  const corner03 = await grip(page, "gauge03");
  await drag(page, corner03, [corner03[0] + 50, corner03[1] + 5]);
  await gaugesWhen(port, (list) => at(list, "gauge03").width === 150 && at(list, "gauge03").height === 60,
    "gauge03 should be 150 x 60");
  await frameShows(page, "gauge03", [400, 200, 150, 60]);
  const resized03 = await grip(page, "gauge03");
  await drag(page, resized03, [resized03[0] - 10, resized03[1] + 10], ["Shift"]);
  await gaugesWhen(port, (list) => at(list, "gauge03").width === 140 && at(list, "gauge03").height === 70,
    "gauge03 should be 140 x 70");
  // The resized gauge is the selected one, for the keys.
  await page.waitForFunction(() => document.querySelector("#frames .frame.selected")?.dataset.gauge === "gauge03");
  await saved(page);
  assert.match(readPanel(panelPath), /^gauge03=selvane!selvane, 400, 200, 140, 70$/m);
});

test("the arrows move the selected gauge by 1, with Shift by 10", async () => {
  const { page, port, panelPath } = panel;
  await page.locator('.frame[data-gauge="gauge03"]').click();
  await page.waitForFunction(() => document.querySelector("#frames .frame.selected")?.dataset.gauge === "gauge03");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Shift+ArrowDown");
  await gaugesWhen(port, (list) => at(list, "gauge03").x === 401 && at(list, "gauge03").y === 210,
    "gauge03 should be at 401,210");
  await saved(page);
  assert.match(readPanel(panelPath), /^gauge03=selvane!selvane, 401, 210, 100$/m);
});

test("the Gauges folder's list shows each module's gauges with their pictures, and why a file is no module", async () => {
  const { page, port } = panel;
  // The modules show as the server reads them: both, before they are counted.
  await page.locator('#catalog button[data-name="selvane!selvane"]').waitFor();
  await page.locator('#catalog button[data-name="torvik!TAVO_TORVIK"]').waitFor();
  assert.equal(await page.locator("#catalog button").count(), 2);
  // Each host's loader gives its own reason.
  const notes = page.locator("#catalog ul").filter({ hasText: "notes.gau" }).locator(".problem");
  assert.match(await notes.textContent(), /header|format/);
  // The pictures load as the list comes into view.
  // Each is drawn in a child process of its own, slow under sanitizers on a busy machine.
  // A lazy picture not yet asked for counts as complete, with no pixels: each
  // must have its pixels, or the wait ends and the server says why not.
  for (const picture of await page.locator("#catalog img").all()) await picture.scrollIntoViewIfNeeded();
  await page.waitForFunction(() => [...document.querySelectorAll("#catalog img")].every((i) => i.naturalWidth > 0),
    null, { timeout: 120000 }).catch(() => {});
  const broken = await page.evaluate(() =>
    [...document.querySelectorAll("#catalog img")].filter((i) => i.naturalWidth === 0).map((i) => i.src));
  // Each with what the server answers for it now.
  const answers = await Promise.all(broken.map(async (src) => {
    const url = new URL(src);
    const { status, body } = await get(port, url.pathname + url.search);
    return `${src}: ${status} ${status === 200 ? `${body.length} bytes` : body}`;
  }));
  assert.deepEqual(answers, [], "pictures the Gauges folder's list could not show");
});

test("a gauge added from the list is selected: Delete removes it, Ctrl+Z brings it back, Redo removes it again", async () => {
  const { page, port, panelPath } = panel;
  const selvane = page.locator('#catalog button[data-name="selvane!selvane"]');
  await selvane.waitFor();
  await selvane.click();
  await page.locator("#picture").scrollIntoViewIfNeeded();
  const added = page.waitForResponse((r) => r.url().endsWith("/api/panel/add"));
  const picture = await page.locator("#picture").boundingBox();
  await page.mouse.click(picture.x + 600.5, picture.y + 285.5);
  assert.equal((await added).status(), 200);
  await gaugesWhen(port, (list) => at(list, "gauge06")?.name === "selvane!selvane" && at(list, "gauge06").x === 600 &&
    at(list, "gauge06").y === 285, "gauge06 should be selvane at 600,285");

  await page.waitForFunction(() => document.querySelector("#frames .frame.selected")?.dataset.gauge === "gauge06");
  await page.keyboard.press("Delete");
  await gaugesWhen(port, (list) => !at(list, "gauge06"), "gauge06 should be removed");
  await page.keyboard.press("Control+z");
  await gaugesWhen(port, (list) => at(list, "gauge06"), "gauge06 should be back");
  await page.waitForFunction(() => !document.getElementById("redo").disabled);
  await page.locator("#redo").click();
  await gaugesWhen(port, (list) => !at(list, "gauge06"), "gauge06 should be removed again");
  await page.waitForFunction(() => document.getElementById("redo").disabled);
  // What is saved is the last state, without it.
  await saved(page);
  assert.doesNotMatch(readPanel(panelPath), /gauge06/);
});

test("a save over a file changed on disk is refused, and the page offers to overwrite it", async () => {
  const { page, port, panelPath, original } = panel;
  // Saved once, so that the file as it was is kept aside; then moved again by a key.
  await dragGauge00(page, port);
  await saved(page);
  await page.keyboard.press("ArrowRight");
  await gaugesWhen(port, (list) => at(list, "gauge00").x === 51, "gauge00 should be at 51,65");

  // Another program writes the file.
  const outside = readPanel(panelPath) + "; changed by another program\n";
  writeFileSync(panelPath, outside, "latin1");
  await save(page, 409);
  await page.locator("#conflict").waitFor();
  assert.match(await page.locator("#conflict-text").textContent(), /changed/);
  assert.equal(await page.locator("#conflict-reload").textContent(), "Load the file again");
  assert.equal(readPanel(panelPath), outside);
  const overwritten = page.waitForResponse((r) => r.url().endsWith("/api/panel/save"));
  await page.locator("#conflict-overwrite").click();
  assert.equal((await overwritten).status(), 200);
  assert.ok(await page.locator("#conflict").isHidden());
  const written = readPanel(panelPath);
  assert.equal(written, (await get(port, "/api/panel/text")).body);
  assert.match(written, /^gauge00=torvik!TAVO_TORVIK, 51, 65$/m);
  assert.doesNotMatch(written, /another program/);
  assert.equal(readPanel(panelPath + ".bak"), original);
});

test("out of edit mode, a click reaches the gauge at its new place", async () => {
  const { page, port } = panel;
  await dragGauge00(page, port);
  await page.locator("#edit-mode").uncheck();
  await clickGauge(page, 50 + 310, 65 + 80); // gauge00's HDG
  await page.waitForFunction(() => /^Window00 gauge00: 0x1010F /.test(document.querySelector("#events li")?.textContent));
});
