// Several gauges at once in the workbench page's edit mode, as a panel
// builder works with mouse and keys in Debian's chromium: selected by
// Shift-click and by a band, moved and nudged together in one edit each,
// lined up and spread, snapped to another gauge's edge with a guide shown
// (Alt held: not), set to exact values in the fields box, and copied into
// the other window with their size and parameter, then duplicated there.
// Each case starts from the test panel as committed, with a server and a
// page of its own.
//
// node panel_arrange_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { test } from "node:test";
import assert from "node:assert/strict";

import { answered, at, click, drag, gauges, gaugesWhen, panelForEachCase, pointAt, readPanel, saved, selectedAre }
  from "./panel_edit_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);
const panel = panelForEachCase({ playwrightDir, dist, gaugehost, runner });

// Picture pixels that only one gauge's frame covers (the test panel's window 0).
const only = { gauge00: [30, 50], gauge03: [450, 220], gauge04: [600, 250] };

// The lines of the written file that the committed panel does not have, in order.
function changedLines(original, written) {
  const before = original.split("\n"), after = written.split("\n");
  return after.filter((line) => !before.includes(line));
}

test("Shift-click selects several; a drag and the arrows move them together, each one edit undone in one step", async () => {
  const { page, port, panelPath, original } = panel;
  await click(page, only.gauge00);
  await click(page, only.gauge03, ["Shift"]);
  await selectedAre(page, ["gauge00", "gauge03"]);
  // Alt held, so that neither snaps: each goes by just what the pointer moved.
  await drag(page, only.gauge03, [only.gauge03[0] + 23, only.gauge03[1] + 31], ["Alt"], "batch");
  await gaugesWhen(port, (list) => at(list, "gauge00").x === 43 && at(list, "gauge00").y === 71 &&
    at(list, "gauge03").x === 423 && at(list, "gauge03").y === 231, "gauge00 should be at 43,71 and gauge03 at 423,231");
  const nudged = await answered(page, "batch", () => page.keyboard.press("Shift+ArrowDown"));
  assert.equal(nudged.edit, "batch");
  await gaugesWhen(port, (list) => at(list, "gauge00").y === 81 && at(list, "gauge03").y === 241,
    "both should be 10 lower");
  await saved(page);
  assert.deepEqual(changedLines(original, readPanel(panelPath)),
    ["gauge00=torvik!TAVO_TORVIK, 43, 81", "gauge03=selvane!selvane, 423, 241, 100"]);

  await answered(page, "undo", () => page.keyboard.press("Control+z"));
  await gaugesWhen(port, (list) => at(list, "gauge00").y === 71 && at(list, "gauge03").y === 231,
    "one undo should take both back up");
  await answered(page, "undo", () => page.keyboard.press("Control+z"));
  await gaugesWhen(port, (list) => at(list, "gauge00").x === 20 && at(list, "gauge03").x === 400,
    "a second undo should take both back where they were");
  await page.waitForFunction(() => document.getElementById("undo").disabled);
});

test("a band selects the gauges it touches; they line up along their bottoms and spread evenly across", async () => {
  const { page, port } = panel;
  // From where no gauge is, round gauge02, gauge03 and gauge04, past none of the others.
  await page.mouse.move(...(await pointAt(page, [10, 190])));
  await page.mouse.down();
  await page.mouse.move(...(await pointAt(page, [690, 250])), { steps: 5 });
  await page.mouse.up();
  await selectedAre(page, ["gauge02", "gauge03", "gauge04"]);
  const row = ["gauge02", "gauge03", "gauge04"];

  await answered(page, "batch", () => page.locator('#arrange [data-align="bottom"]').click());
  const lined = await gaugesWhen(port, (list) => new Set(row.map((key) => at(list, key).y + at(list, key).height)).size === 1,
    "their bottoms should be on one line");
  const bottom = at(lined, "gauge02").y + at(lined, "gauge02").height;
  assert.equal(bottom, 200 + at(lined, "gauge02").height, "the lowest bottom, gauge02's, is the line");

  // Only the gauges that move take an edit: here maybe one alone.
  await answered(page, "place|batch", () => page.locator('#arrange [data-distribute="x"]').click());
  const spread = await gaugesWhen(port, (list) => at(list, "gauge03").x !== 400, "gauge03 should have moved across");
  const [first, middle, last] = row.map((key) => at(spread, key));
  assert.deepEqual([first.x, last.x], [20, 550], "the outer two stay");
  const gaps = [middle.x - (first.x + first.width), last.x - (middle.x + middle.width)];
  assert.ok(Math.abs(gaps[0] - gaps[1]) <= 1, `the gaps should be even: ${gaps}`);
  assert.ok(row.every((key) => at(spread, key).y + at(spread, key).height === bottom), "still on one line");
});

test("a moved gauge snaps to another's edge with a guide shown; with Alt held it goes where the pointer puts it", async () => {
  const { page, port } = panel;
  // gauge03 (400,200) moved 268 across: its left edge comes 2 short of gauge04's right (670).
  const [fromX, fromY] = await pointAt(page, only.gauge03);
  await page.mouse.move(fromX, fromY);
  await page.mouse.down();
  await page.mouse.move(fromX + 268, fromY, { steps: 6 });
  const guide = await page.locator("#guides .guide.upright").evaluate((line) => line.style.left);
  assert.equal(guide, "670px");
  const placed = page.waitForResponse((r) => r.url().endsWith("/api/panel/place"));
  await page.mouse.up();
  assert.equal((await placed).status(), 200);
  await gaugesWhen(port, (list) => at(list, "gauge03").x === 670 && at(list, "gauge03").y === 200,
    "gauge03 should have snapped to 670,200");
  assert.equal(await page.locator("#guides .guide").count(), 0, "the guide goes with the drag");

  // 3 back, within reach of the same edge: held to the unit with Alt, and no guide.
  const [backX, backY] = await pointAt(page, [720, 220]);
  await page.mouse.move(backX, backY);
  await page.mouse.down();
  await page.keyboard.down("Alt");
  await page.mouse.move(backX - 3, backY, { steps: 3 });
  assert.equal(await page.locator("#guides .guide").count(), 0);
  const unsnapped = page.waitForResponse((r) => r.url().endsWith("/api/panel/place"));
  await page.mouse.up();
  await page.keyboard.up("Alt");
  assert.equal((await unsnapped).status(), 200);
  await gaugesWhen(port, (list) => at(list, "gauge03").x === 667, "gauge03 should be at 667, unsnapped");
});

test("gauges copied into the other window keep their size and parameter; the fields box sets exact values", async () => {
  const { page, port, panelPath, original } = panel;
  await click(page, only.gauge03);
  await selectedAre(page, ["gauge03"]);
  const fields = page.locator("#fields");
  assert.equal(await fields.locator('[name="x"]').inputValue(), "400");
  await fields.locator('[name="x"]').fill("123");
  await fields.locator('[name="width"]').fill("90");
  await fields.locator('[name="parameter"]').fill("engine2");
  await answered(page, "place", () => fields.locator('[name="parameter"]').press("Enter"));
  await gaugesWhen(port, (list) => at(list, "gauge03").x === 123 && at(list, "gauge03").width === 90 &&
    at(list, "gauge03").parameter === "engine2", "gauge03 should be at 123 across, 90 wide, with its parameter");

  await click(page, only.gauge04, ["Shift"]);
  await selectedAre(page, ["gauge03", "gauge04"]);
  await page.keyboard.press("Control+c");
  await page.locator("#window").selectOption("1");
  await page.waitForFunction(() => document.querySelectorAll("#frames .frame").length === 1);
  const pasted = await answered(page, "batch", () => page.keyboard.press("Control+v"));
  assert.deepEqual(pasted.added, ["gauge01", "gauge02"]);
  await selectedAre(page, ["gauge01", "gauge02"]);
  // Into the other window, 200 x 80, inside it: down as a whole (the pair is
  // 60 high), across each alone (the pair is 547 wide), by its right edge.
  const copies = await gaugesWhen(port, (list) => list.length === 3, "window 1 should hold the two copies");
  assert.deepEqual(copies.slice(1).map(({ name, x, y, width, height, parameter }) => [name, x, y, width, height, parameter]),
    [["selvane!selvane", 110, 20, 90, 40, "engine2"], ["bendix!ADF", 80, 20, 120, 60, undefined]]);

  const duplicated = await answered(page, "batch", () => page.keyboard.press("Control+d"));
  assert.deepEqual(duplicated.added, ["gauge03", "gauge04"]);
  await gaugesWhen(port, (list) => at(list, "gauge03")?.x === 120 && at(list, "gauge04")?.y === 30,
    "the duplicates should lie 10 right and down of the copies");
  await saved(page);
  assert.deepEqual(changedLines(original, readPanel(panelPath)), [
    "gauge03=selvane!selvane, 123, 200, 90, 40, engine2",
    "gauge01=selvane!selvane, 110, 20, 90, 40, engine2",
    "gauge02=bendix!ADF, 80, 20, 120, 60",
    "gauge03=selvane!selvane, 120, 30, 90, 40, engine2",
    "gauge04=bendix!ADF, 90, 30, 120, 60",
  ]);
  assert.equal((await gauges(port)).length, 5);
});
