// The editor as a builder used to desktop layout tools works it, in Debian's
// chromium: the keys (Ctrl+S, Escape, Shift before the button and while
// dragging, a click on one of a selection, keys for the gauges after a field),
// a layout that stays put and cuts off what lies outside the window, copy and
// paste through the system's clipboard as panel.cfg lines, the zoom and the
// grid, and the fields of several gauges at once. Each case starts from the
// test panel as committed, with a server and a page of its own.
//
// node desktop_habits_test.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { test } from "node:test";
import assert from "node:assert/strict";

import { answered, at, click, gauges, gaugesWhen, grip, panelForEachCase, pointAt, readPanel, saved, selectedAre, when }
  from "./panel_edit_support.mjs";

const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);
const panel = panelForEachCase({ playwrightDir, dist, gaugehost, runner });

// Picture pixels that only one gauge's frame covers (the test panel's window 0, 800 x 320), and one none covers.
const only = { gauge00: [30, 50], gauge01: [720, 50], gauge03: [450, 220], gauge04: [600, 250] };
const nowhere = [780, 300];

// A drag from one picture pixel to another with keys held from before the button, the edit it sends answered.
async function dragHeld(page, from, to, keys, action = "place") {
  for (const key of keys) await page.keyboard.down(key);
  await page.mouse.move(...(await pointAt(page, from)));
  await page.mouse.down();
  await page.mouse.move(...(await pointAt(page, to)), { steps: 6 });
  const answer = await answered(page, action, () => page.mouse.up());
  for (const key of keys) await page.keyboard.up(key);
  return answer;
}

// Every text the status line shows from now on, however briefly.
async function watchStatus(page) {
  await page.evaluate(() => {
    window.statusSeen = [];
    new MutationObserver(() => window.statusSeen.push(document.getElementById("status").textContent))
      .observe(document.getElementById("status"), { childList: true, characterData: true, subtree: true });
  });
  return () => page.evaluate(() => window.statusSeen.join("\n"));
}

const withoutKey = (line) => line.replace(/^gauge\d+=/, "");

test("keys: Ctrl+S saves from a field; after a click on a gauge the keys move it, not the field left focused", async () => {
  const { page, port, panelPath } = panel;
  await click(page, only.gauge03);
  await page.locator('#fields [name="x"]').click();
  await click(page, only.gauge00);
  await selectedAre(page, ["gauge00"]);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), "BODY");
  await answered(page, "place", () => page.keyboard.press("ArrowUp"));
  await gaugesWhen(port, (list) => at(list, "gauge00").y === 39 && at(list, "gauge00").x === 20, "gauge00 should be at 20,39");

  await page.locator('#fields [name="parameter"]').click();
  await answered(page, "save", () => page.keyboard.press("Control+s"));
  await page.waitForFunction(() => document.getElementById("edit-state").textContent === "saved");
  assert.match(readPanel(panelPath), /^gauge00=torvik!TAVO_TORVIK, 20, 39$/m);
});

test("keys: Escape puts back a drag, sending nothing, and leaves a field as it was", async () => {
  const { page, port } = panel;
  const sent = [];
  page.on("request", (request) => { if (request.url().includes("/api/panel/place")) sent.push(request.url()); });
  await page.mouse.move(...(await pointAt(page, only.gauge03)));
  await page.mouse.down();
  await page.mouse.move(...(await pointAt(page, [only.gauge03[0] + 60, only.gauge03[1] + 30])), { steps: 4 });
  assert.equal(await page.locator('.frame[data-gauge="gauge03"]').evaluate((f) => f.dataset.x), "460");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator('.frame[data-gauge="gauge03"]').evaluate((f) => f.dataset.x), "400");
  assert.equal(await page.locator("#guides .guide").count(), 0);
  await page.mouse.up();
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(sent, []);
  assert.equal(at(await gauges(port), "gauge03").x, 400);

  const x = page.locator('#fields [name="x"]');
  await x.fill("999");
  await x.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement.tagName), "BODY");
  assert.equal(await x.inputValue(), "400");
  await selectedAre(page, ["gauge03"]); // Escape in a field leaves the selection alone
});

test("keys: Shift before the button resizes apart or adds to the selection; a click on one of several selects it; Shift keeps a drag to one axis", async () => {
  const { page, port } = panel;
  // gauge03 (100 x 40 at 400,200) selected, then its corner dragged with Shift held first.
  await click(page, only.gauge03);
  const corner = await grip(page, "gauge03");
  await dragHeld(page, corner, [corner[0] + 31, corner[1] + 7], ["Shift", "Alt"]);
  await gaugesWhen(port, (list) => at(list, "gauge03").width === 131 && at(list, "gauge03").height === 47,
    "gauge03 should be 131 x 47, width and height apart");

  await click(page, only.gauge00);
  await click(page, only.gauge04, ["Shift"]);
  await selectedAre(page, ["gauge00", "gauge04"]);
  await click(page, only.gauge04);
  await selectedAre(page, ["gauge04"]);

  // 30 across and 7 down with Shift held: along the axis it went further, and only that.
  await dragHeld(page, only.gauge04, [only.gauge04[0] + 30, only.gauge04[1] + 7], ["Shift"]);
  await gaugesWhen(port, (list) => at(list, "gauge04").x === 580 && at(list, "gauge04").y === 200,
    "gauge04 should be at 580,200");
});

test("layout: the picture stays put as the selection changes; a gauge past the window is cut off; the catalog is beside it and places until Escape", async () => {
  const { page, port } = panel;
  const box = () => page.locator("#picture").boundingBox();
  const before = await box();
  for (const [where, keys] of [[only.gauge03, []], [only.gauge04, ["Shift"]], [nowhere, []]]) {
    await click(page, where, keys);
    await page.waitForTimeout(100);
    assert.deepEqual(await box(), before, "the picture should not move as the selection changes");
  }

  const catalog = await page.locator("#catalog").boundingBox();
  assert.ok(catalog.x >= before.x + before.width && catalog.y < before.y + before.height, "the catalog should be beside the picture");
  assert.ok(await page.locator("#window-settings").isVisible());

  const selvane = page.locator('#catalog button[data-name="selvane!selvane"]');
  await selvane.click();
  await answered(page, "add", () => click(page, [600, 285]));
  await answered(page, "add", () => click(page, [700, 290]));
  await page.keyboard.press("Escape");
  await click(page, [650, 100]);
  await page.waitForTimeout(300);
  const list = await gauges(port);
  assert.deepEqual(list.filter((g) => g.key >= "gauge06").map(({ name, x, y }) => [name, x, y]),
    [["selvane!selvane", 600, 285], ["selvane!selvane", 700, 290]]);

  // gauge00 made larger than the window: what lies past it takes no clicks, and the controls below stay usable.
  await click(page, only.gauge00);
  const fields = page.locator("#fields");
  await fields.locator('[name="width"]').fill("1400");
  await fields.locator('[name="height"]').fill("700");
  await answered(page, "place", () => fields.locator('[name="height"]').press("Enter"));
  await gaugesWhen(port, (l) => at(l, "gauge00").width === 1400, "gauge00 should be 1400 wide");
  await page.waitForFunction(() => document.querySelector('.frame[data-gauge="gauge00"]').dataset.width === "1400");
  const outline = page.locator("#outline");
  const place = await outline.boundingBox();
  const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, [place.x + place.width / 2, place.y + place.height / 2]);
  assert.equal(hit, "outline");
  await outline.click();
  assert.ok(await outline.isChecked());
  await selectedAre(page, ["gauge00"]);
});

test("the system clipboard: Copy writes panel.cfg lines, and pasted back they give the same lines", async () => {
  const { page, port, panelPath } = panel;
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await click(page, only.gauge03);
  await click(page, only.gauge04, ["Shift"]);
  await page.keyboard.press("Control+c");
  const copied = await when(() => page.evaluate(() => navigator.clipboard.readText()), (text) => text.includes("gauge04"));
  assert.equal(copied, "gauge03=selvane!selvane, 400, 200, 100, 40\r\ngauge04=bendix!ADF, 550, 200, 120, 60\r\n");

  await answered(page, "batch", () => page.keyboard.press("Delete"));
  const pasted = await answered(page, "batch", () => page.keyboard.press("Control+v"));
  assert.equal(pasted.added.length, 2);
  await selectedAre(page, pasted.added);
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.locator("#copy").click();
  const again = await when(() => page.evaluate(() => navigator.clipboard.readText()), (text) => text !== "");
  assert.deepEqual(again.split("\r\n").map(withoutKey), copied.split("\r\n").map(withoutKey));

  await saved(page);
  const written = readPanel(panelPath).split(/\r?\n/).filter((line) => pasted.added.some((key) => line.startsWith(key + "=")));
  assert.deepEqual(written.map(withoutKey), copied.trim().split("\r\n").map(withoutKey));
  assert.equal((await gauges(port)).length, 5);
});

test("the system clipboard: lines from another program are checked one by one, and a paste stays inside a smaller window", async () => {
  const { page, port } = panel;
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.locator("#window").selectOption("1"); // 200 x 80, selvane at 10,10
  await page.waitForFunction(() => document.querySelectorAll("#frames .frame").length === 1);
  await click(page, [150, 70]); // nothing there: the keys are the gauges'
  const seen = await watchStatus(page);
  await page.evaluate(() => navigator.clipboard.writeText([
    "; from another panel",
    "gauge07=selvane!selvane, 700, 160",
    "file=panel.bmp",
    "gauge08=torvik!TAVO_TORVIK, 5, 5, 661, 140",
    "gauge09=sel*vane, 1, 2",
    "gauge10=selvane, 40000, 10",
  ].join("\r\n")));
  const pasted = await answered(page, "batch", () => page.keyboard.press("Control+v"));
  assert.equal(pasted.added.length, 2);
  const list = await gaugesWhen(port, (l) => l.length === 3, "window 1 should hold the two pasted");
  assert.deepEqual(list.slice(1).map(({ name, x, y, width, height }) => [name, x, y, width, height]),
    [["selvane!selvane", 150, 60, 50, 20], ["torvik!TAVO_TORVIK", 0, 0, 661, 140]]);
  const said = await when(seen, (text) => text.includes("pasted 2 gauges"));
  for (const expected of [/line 3 \("file=panel.bmp"\): not a gauge line/, /line 5 .*no file name/, /line 6 .*40000/,
    /torvik!TAVO_TORVIK is larger than the window \(200 x 80\): placed at its top left/]) {
    assert.match(said, expected);
  }
  assert.doesNotMatch(said, /line [124] /);
});

test("zoom: 50 % to 400 % by steps, Ctrl+wheel and Ctrl+plus around the pointer, and fit to the page", async () => {
  const { page } = panel;
  const zoom = async () => {
    const area = await page.locator("#picture").boundingBox();
    return area.width / 800;
  };
  // The picture's pixel under the pointer, which zooming around it keeps.
  const under = async ([px, py]) => {
    const area = await page.locator("#picture").boundingBox();
    const z = area.width / 800;
    return [Math.floor((px - area.x) / z), Math.floor((py - area.y) / z)];
  };
  const pointer = await pointAt(page, [100, 60]);
  await page.mouse.move(...pointer);
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -100);
  await page.keyboard.up("Control");
  await page.waitForFunction(() => document.getElementById("zoom").value === "1.5");
  assert.equal(await zoom(), 1.5);
  assert.deepEqual(await under(pointer), [100, 60]);
  await page.keyboard.press("Control+=");
  assert.equal(await zoom(), 2);
  assert.deepEqual(await under(pointer), [100, 60]);
  // The frames follow the zoom.
  assert.equal(await page.locator('.frame[data-gauge="gauge03"]').evaluate((f) => f.style.left), "800px");

  for (let i = 0; i < 8; ++i) await page.keyboard.press("Control+-");
  assert.equal(await zoom(), 0.5);
  for (let i = 0; i < 8; ++i) await page.locator("#zoom-in").click();
  assert.equal(await zoom(), 4);

  await page.locator("#zoom-fit").click();
  const fitted = await zoom();
  const area = await page.locator("#picture").boundingBox();
  const side = await page.locator("#side").boundingBox();
  assert.ok(fitted > 0.5 && fitted < 4, `fitted at ${fitted}`);
  assert.ok(area.x + area.width <= side.x && area.y + area.height <= 900, "the whole picture should show beside the side column");
  assert.match(await page.locator("#zoom option:checked").textContent(), /^\d+ %$/);
  await page.locator("#zoom-fit").click(); // fitted again, the picker still says so
  assert.equal(await zoom(), fitted);
  assert.equal(await page.locator("#zoom option:checked").textContent(), `${Math.round(fitted * 100)} %`);
});

test("grid: a size kept between sessions, moves snapping to it beside the edges; a resize snaps to an edge with a guide", async () => {
  const { page, port } = panel;
  // gauge03 (100 x 40 at 400,200) by its corner to 47 wider, 3 short of gauge04's left edge (550).
  await click(page, only.gauge03);
  const corner = await grip(page, "gauge03");
  await page.mouse.move(...(await pointAt(page, corner)));
  await page.mouse.down();
  await page.mouse.move(...(await pointAt(page, [corner[0] + 47, corner[1]])), { steps: 5 });
  assert.equal(await page.locator("#guides .guide.upright").evaluate((line) => line.style.left), "550px");
  await answered(page, "place", () => page.mouse.up());
  await gaugesWhen(port, (list) => at(list, "gauge03").width === 150 && at(list, "gauge03").height === 60,
    "gauge03 should have snapped to 150 x 60");

  await page.locator("#grid-shown").check();
  await page.locator("#grid-size").fill("25");
  await page.locator("#grid-size").press("Enter");
  await page.locator("#grid-snap").check();
  await page.reload();
  await page.locator("#edit-mode").check();
  await page.locator('.frame[data-gauge="gauge01"]').waitFor();
  assert.equal(await page.locator("#grid-size").inputValue(), "25");
  assert.ok(await page.locator("#grid-snap").isChecked());
  assert.ok(await page.locator("#grid").isVisible());

  // gauge01 (700,40) by -37,80, near no edge: its top left to the nearest grid point, 675,125.
  await dragHeld(page, only.gauge01, [only.gauge01[0] - 37, only.gauge01[1] + 80], []);
  await gaugesWhen(port, (list) => at(list, "gauge01").x === 675 && at(list, "gauge01").y === 125,
    "gauge01 should be on the grid at 675,125");
});

test("fields of several gauges: shared values shown, mixed ones marked, one set changes each", async () => {
  const { page, port } = panel;
  await click(page, only.gauge03);
  await click(page, only.gauge04, ["Shift"]);
  const fields = page.locator("#fields");
  await page.waitForFunction(() => document.getElementById("fields-gauge").textContent === "2 gauges");
  const shown = await fields.evaluate((form) => ["x", "y", "width", "parameter"].map((name) =>
    [name, form.elements[name].value, form.elements[name].placeholder]));
  assert.deepEqual(shown, [["x", "", "mixed"], ["y", "200", ""], ["width", "", "mixed"], ["parameter", "", ""]]);

  await fields.locator('[name="y"]').fill("250");
  const set = await answered(page, "batch", () => fields.locator('[name="y"]').press("Enter"));
  assert.equal(set.edit, "batch");
  const list = await gaugesWhen(port, (l) => at(l, "gauge03").y === 250 && at(l, "gauge04").y === 250, "both should be at 250 down");
  assert.deepEqual([at(list, "gauge03"), at(list, "gauge04")].map(({ x, width, height }) => [x, width, height]),
    [[400, 100, 40], [550, 120, 60]]);

  // One gauge selected again: its own values, none mixed.
  await click(page, only.gauge04);
  await page.waitForFunction(() => document.getElementById("fields-gauge").textContent === "gauge04=bendix!ADF");
  assert.equal(await fields.locator('[name="x"]').inputValue(), "550");
  assert.equal(await fields.locator('[name="x"]').getAttribute("placeholder"), "");
});
