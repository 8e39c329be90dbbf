// gaugehost serve in a real browser: Debian's chromium, headless, driven by
// playwright-core. The page of torvik and of selvane, clicked and typed into
// as a panel builder would, checked in the page's lists and in the picture's
// pixels; a request from a foreign origin refused; Ctrl-C stops the server.
//
// node workbench_test.mjs PLAYWRIGHT_DIR DIST_DIR SCREENSHOT GAUGEHOST [RUNNER]
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { availableParallelism, loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";

import { allPageFigures } from "./page_figures.mjs";
import { clickGauge, countFrames, element, get, launchChromium, meanColour, openPage, send, serve as serveWith,
  serverTempDir, setVariable, stop, waitForElement, writeCrowdedPanel } from "./workbench_support.mjs";

const [playwrightDir, dist, screenshot, gaugehost, runner] = process.argv.slice(2);
const serve = (file, ...options) => serveWith({ gaugehost, runner }, file, ...options);

// Over three seconds of an open page: the frames it showed of those the
// server ran, and the server's share of one core. The page hears of each
// frame from the server and shows every one; one that asks on a clock of its
// own misses some. The figures are printed for the developers' guide.
async function measureFrames(page, served, what, idleFloor) {
  const { ran, shown, seconds, cpu } = await countFrames(page, served, 3000);
  const perSecond = shown / seconds;
  console.log(`${what}: ${perSecond.toFixed(1)} frames shown a second, ${shown} of ${ran} run, ` +
    `the server at ${Math.round(cpu * 100)} % of a core`);
  // On a machine busier than its cores, the browser itself starves: the page
  // must still be live there, and hold the floor only where it is not. A
  // server in the Wine guest runs under emulation, and its frames show how
  // fast that is, not how the page asks for them: there too the page need
  // only be live.
  const busy = loadavg()[0] >= availableParallelism() ? " on this busy machine" : "";
  const emulated = process.env.WINE_GUEST_JOB ? " from the Wine guest" : "";
  const floor = busy || emulated ? 1 / seconds : idleFloor;
  assert.ok(perSecond >= floor, `${what}: the page should show at least ${floor.toFixed(1)} frames a second` +
    `${busy}${emulated}, showed ${perSecond.toFixed(1)}`);
  assert.ok(perSecond <= 20, `${what}: the page shows more frames than the simulator runs: ${perSecond.toFixed(1)}`);
  if (!busy && !emulated) {
    assert.ok(shown >= 0.9 * ran, `${what}: the page should show every frame the server ran, showed ${shown} of ${ran}`);
  }
}

const browser = await launchChromium(playwrightDir);
const servers = [];
try {
  const torvik = await serve(join(dist, "torvik.gau"));
  servers.push(torvik);
  const page = await openPage(browser, torvik.url);
  assert.match(await page.locator("#module").textContent(), /torvik\.gau, version 0\.1\.0, gauge TAVO_TORVIK/);
  await measureFrames(page, torvik, "torvik alone", 8);

  // The frame pushed: a request for the frame after draw N is held until one
  // is drawn and carries only the tiles changed since N; one that names no
  // draw of this load (0, or one of a load before) gets the whole picture.
  const nextFrame = async (after) => {
    const answer = await get(torvik.port, `/api/frame?after=${after}`);
    assert.equal(answer.status, 200, answer.body);
    const { state, picture } = JSON.parse(answer.body);
    assert.match(state.module, /torvik\.gau$/);
    return picture;
  };
  const whole = await nextFrame(0);
  const wholeTile = (picture) => picture.tiles.map(({ x, y, width, height }) => [x, y, width, height]);
  assert.deepEqual(wholeTile(whole), [[0, 0, whole.width, whole.height]]);
  assert.equal(Buffer.from(whole.tiles[0].png, "base64").readUInt32BE(16), whole.width);
  assert.deepEqual(wholeTile(await nextFrame(whole.draw + 1000000)), [[0, 0, whole.width, whole.height]]);
  assert.ok((await nextFrame(whole.draw)).draw > whole.draw);
  for (const bad of ["/api/frame", "/api/frame?after=-1", "/api/frame?after=soon"]) {
    assert.equal((await get(torvik.port, bad)).status, 400, bad);
  }
  // A click is drawn at once: the next frame after it holds the tile of the
  // HDG lamp's middle, and no more than the tiles that changed.
  const jsonBody = { "Content-Type": "application/json" };
  assert.equal((await send(torvik.port, "POST", "/api/set", jsonBody, '{"id": 103, "value": 1}')).status, 200);
  for (let i = 0; i < 2; ++i) { // lit, then dark again
    const before = (await nextFrame(0)).draw;
    assert.equal((await send(torvik.port, "POST", "/api/click", jsonBody, '{"x": 310, "y": 80}')).status, 200);
    const changed = await nextFrame(before);
    const tiles = wholeTile(changed);
    assert.ok(tiles.some(([x, y, width, height]) => x <= 310 && y <= 80 && x + width > 310 && y + height > 80),
      `the lamp's tile should be sent: ${JSON.stringify(tiles)}`);
    const grid = Math.ceil(changed.width / 64) * Math.ceil(changed.height / 64);
    assert.ok(tiles.length < grid / 2, `only what changed should be sent: ${tiles.length} of ${grid} tiles`);
    assert.ok(tiles.every(([x, y]) => x % 64 === 0 && y % 64 === 0));
  }
  await send(torvik.port, "POST", "/api/set", jsonBody, '{"id": 103, "value": 0}');

  // The HDG button: the lamp lights in the list and in the picture.
  const hdgLamp = [292, 62, 35, 35];
  const dark = await meanColour(page, ...hdgLamp);
  await setVariable(page, 103, 1);
  await clickGauge(page, 310, 80);
  await waitForElement(page, "child 6", "bitmap 4656, lit");
  const lit = await meanColour(page, ...hdgLamp);
  const change = lit.reduce((total, c, i) => total + Math.abs(c - dark[i]), 0);
  assert.ok(change > 30, `the HDG lamp's pixels should change when lit: ${dark} -> ${lit}`);
  assert.match(await page.locator("#events li").first().textContent(), /^0x1010F value 0: var 106 0 -> 1$/);

  // The heading knob's right half, three times from 275.
  await setVariable(page, 107, 275);
  await waitForElement(page, "child 15", '"275"');
  for (let i = 0; i < 3; ++i) await clickGauge(page, 260, 80);
  await waitForElement(page, "child 15", '"278", colour 0x0000FFFF');

  // The altitude typed in.
  await setVariable(page, 109, 24000);
  await waitForElement(page, "child 14", '"24000", colour 0x0000FFFF');

  // The screenshot for docs/workbench.md: a panel in cruise, boxes outlined.
  for (const [id, value] of [[106, 1], [108, 1], [115, 1], [116, 250], [120, -1500]]) await setVariable(page, id, value);
  await clickGauge(page, 137, 87); // AUTO THROT up
  await page.locator("#zoom").selectOption("2");
  await page.locator("#outline").check();
  await waitForElement(page, "child 11", "value 1");
  await waitForElement(page, "child 16", '"-1500"');
  await page.waitForFunction(() => document.getElementById("picture").getBoundingClientRect().width > 1000);
  await meanColour(page, 0, 0, 1, 1);
  mkdirSync(dirname(screenshot), { recursive: true });
  await page.screenshot({ path: screenshot, fullPage: true });
  await page.locator("#zoom").selectOption("1");
  await page.waitForFunction(() => document.getElementById("picture").getBoundingClientRect().width < 1000);

  // AP ON off: the displays go dark.
  await clickGauge(page, 487, 87);
  for (const place of ["child 13", "child 14", "child 15", "child 16"]) {
    await waitForElement(page, place, "colour 0x00000000");
  }

  // A page elsewhere cannot drive the workbench, nor a name that is not its own.
  const foreign = await get(torvik.port, "/api/state", { Origin: "http://example.com" });
  assert.equal(foreign.status, 403);
  assert.match(JSON.parse(foreign.body).error, /another origin/);
  const rebound = await get(torvik.port, "/api/state", { Host: `attacker.example:${torvik.port}` });
  assert.equal(rebound.status, 403);
  const own = await get(torvik.port, "/api/state", { Origin: torvik.url.slice(0, -1) });
  assert.equal(own.status, 200);
  // From a page of another origin in the browser itself.
  const elsewhere = await browser.newPage();
  await elsewhere.route("http://elsewhere.test/", (route) => route.fulfill({ contentType: "text/html", body: "<p>elsewhere</p>" }));
  await elsewhere.goto("http://elsewhere.test/");
  const refused = await elsewhere.evaluate(async (url) => {
    try {
      await fetch(url + "api/click", { method: "POST", mode: "no-cors", headers: { "Content-Type": "text/plain" },
        body: JSON.stringify({ x: 487, y: 87 }) });
    } catch (error) { /* refused either way */ }
    return "sent";
  }, torvik.url);
  assert.equal(refused, "sent");
  await page.waitForTimeout(300);
  assert.equal((await element(page, "child 13")).includes("colour 0x00000000"), true,
    "a click from another origin must change nothing");

  // Malformed requests: a 400 with the reason, and nothing changes.
  const before = await get(torvik.port, "/api/state");
  const json = { "Content-Type": "application/json" };
  for (const [path, headers, body, reason] of [
    ["/api/click", json, "{\"x\": 10", /not a JSON object/],
    ["/api/click", json, "[310, 80]", /not a JSON object/],
    ["/api/click", json, '{"x": 310}', /whole numbers x and y/],
    ["/api/click", json, '{"x": 310.5, "y": 80}', /whole numbers x and y/],
    ["/api/click", json, '{"x": "310", "y": 80}', /whole numbers x and y/],
    ["/api/click", json, '{"x": 1e12, "y": 80}', /whole numbers x and y/],
    ["/api/click", { "Content-Type": "text/plain" }, '{"x": 310, "y": 80}', /Content-Type application\/json/],
    ["/api/set", json, '{"id": -1, "value": 1}', /variable id/],
    ["/api/set", json, '{"id": 4294967296, "value": 1}', /variable id/],
    ["/api/set", json, '{"id": 103}', /a value, a number/],
    ["/api/set", json, '{"id": 103, "value": "lots"}', /a value, a number/],
    ["/api/set", json, '{"id": 103, "value": [1]}', /a value, a number/],
  ]) {
    const answer = await send(torvik.port, "POST", path, headers, body);
    assert.equal(answer.status, 400, body);
    assert.match(JSON.parse(answer.body).error, reason, body);
  }
  const tooLarge = await send(torvik.port, "POST", "/api/set", json, JSON.stringify({ id: 103, value: 1, pad: "x".repeat(100000) }));
  assert.equal(tooLarge.status, 413);
  const after = await get(torvik.port, "/api/state");
  assert.deepEqual(JSON.parse(after.body).variables, JSON.parse(before.body).variables);
  assert.deepEqual(JSON.parse(after.body).key_events, JSON.parse(before.body).key_events);

  assert.deepEqual(await stop(torvik), { code: 0, signal: null });

  // selvane: one click on its right half steps the course.
  const selvane = await serve(join(dist, "selvane.gau"));
  servers.push(selvane);
  const course = await openPage(browser, selvane.url);
  await waitForElement(course, "child 1", '"000"');
  await clickGauge(course, 40, 10);
  await waitForElement(course, "child 1", '"001"');
  assert.deepEqual(await stop(selvane), { code: 0, signal: null });
  // The test panel: its main window with both modules, torvik twice (once at
  // half size) on one set of variables; a gauge whose module is missing is
  // listed as not shown; the picker shows the other window.
  const panel = await serve(join(dirname(fileURLToPath(import.meta.url)), "..", "fixtures", "panel_fixture", "Aircraft",
    "Fixture", "Panel", "panel.cfg"), "--gauges", dist);
  servers.push(panel);
  const main = await openPage(browser, panel.url);
  assert.equal(await main.locator("#window option").count(), 2);
  assert.equal(await main.locator("#window").inputValue(), "0");
  assert.match(await main.locator("#problems").textContent(), /gauge04 \(bendix!ADF\): no module bendix/);
  assert.equal(await main.locator("#picture").evaluate((p) => p.width), 800);
  assert.ok(await main.locator("#edit-bar").isHidden(), "without --edit the page offers no edit mode");
  await setVariable(main, 103, 1);
  await clickGauge(main, 20 + 310, 40 + 80); // gauge00's HDG
  await waitForElement(main, "gauge00 child 6", "bitmap 4656, lit");
  await waitForElement(main, "gauge02 child 6", "bitmap 4656, lit");
  assert.match(await main.locator("#events li").first().textContent(), /^Window00 gauge00: 0x1010F value 0: var 106 0 -> 1$/);
  // The half-size torvik's boxes are at half size over its art.
  const boxes = await main.evaluate(async () => (await (await fetch("/api/state")).json()).mouse_boxes);
  const hdg = (gauge) => boxes.find((b) => b.gauge === gauge && b.record === 4);
  const [full, half] = [hdg("gauge00"), hdg("gauge02")];
  for (const [a, b] of [[half.x - 20, (full.x - 20) / 2], [half.y - 200, (full.y - 40) / 2],
    [half.width, full.width / 2], [half.height, full.height / 2]]) assert.ok(Math.abs(a - b) <= 1, `${a} vs ${b}`);
  await main.selectOption("#window", "1");
  await waitForElement(main, "gauge00 child 1", '"000"');
  await main.waitForFunction(() => document.getElementById("picture").width === 200);
  await clickGauge(main, 10 + 40, 10 + 10); // selvane's right half
  await waitForElement(main, "gauge00 child 1", '"001"');
  await main.screenshot({ path: screenshot.replace(/\.png$/, "-panel.png"), fullPage: true });
  // Loaded again, the panel starts afresh from its first visible window.
  await main.click("#reload-panel");
  await main.waitForFunction(() => document.getElementById("window").value === "0" &&
    document.getElementById("status").textContent === "");
  assert.equal(JSON.parse((await get(panel.port, "/api/state")).body).load, 2);
  const unknown = await send(panel.port, "POST", "/api/window", json, '{"number": 7}');
  assert.equal(unknown.status, 404);
  assert.match(JSON.parse(unknown.body).error, /has no \[Window07\]; it has Window00, Window01/);
  assert.deepEqual(await stop(panel), { code: 0, signal: null });

  // A panel of 60 gauges, both modules in turn on a grid, redrawn as one picture.
  const crowd = mkdtempSync(join(serverTempDir(), "workbench-"));
  const sixty = await serve(writeCrowdedPanel(crowd), "--gauges", dist);
  servers.push(sixty);
  const sixtyPage = await openPage(browser, sixty.url);
  assert.match(await sixtyPage.locator("#module").textContent(), /60 gauges/);
  assert.equal(await sixtyPage.locator("#problems li").count(), 0);
  await measureFrames(sixtyPage, sixty, "a panel of 60 gauges", 1);
  assert.deepEqual(await stop(sixty), { code: 0, signal: null });
  rmSync(crowd, { recursive: true });

  // A module that fails inside its own code: torvik with its mouse table's
  // second record of a kind no host knows, which its install hands over. The
  // page says so, the server stays up, and clicks are refused.
  const file = readFileSync(join(dist, "torvik.gau"));
  const tableStart = Buffer.concat([Buffer.from([1, 0, 0, 0]), Buffer.alloc(16), Buffer.from([0xff, 0xff, 0xff, 0xff, 0x02, 0xa4, 0, 0])]);
  const at = file.indexOf(tableStart);
  assert.ok(at > 0 && file.indexOf(tableStart, at + 1) < 0);
  file.writeUInt32LE(9, at + 44);
  const folder = mkdtempSync(join(serverTempDir(), "workbench-"));
  writeFileSync(join(folder, "broken.gau"), file);
  const broken = await serve(join(folder, "broken.gau"));
  servers.push(broken);
  const faulted = await browser.newPage();
  await faulted.goto(broken.url);
  await faulted.waitForSelector("#fault.shown");
  assert.match(await faulted.locator("#fault").textContent(), /broken\.gau: install: OnInstall: InstallMouseList: mouse record 2 has unknown kind 9/);
  const click = await send(broken.port, "POST", "/api/click", json, '{"x": 1, "y": 1}');
  assert.equal(click.status, 409);
  assert.match(JSON.parse(click.body).error, /the module has faulted/);
  // The page's button loads it afresh, in a new process on the same port;
  // this module fails at install again, and the page says so again. The
  // page says it is loading until the next load answers, however fast.
  assert.equal(JSON.parse((await get(broken.port, "/api/state")).body).load, 1);
  await faulted.evaluate(() => {
    window.statusSeen = [];
    const status = document.getElementById("status");
    new MutationObserver(() => window.statusSeen.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
  await faulted.click("#reload");
  await faulted.waitForFunction(() => document.getElementById("fault").className === "shown" &&
    document.getElementById("status").textContent === "" && window.statusSeen.length > 0);
  assert.deepEqual(await faulted.evaluate(() => window.statusSeen), ["loading the module again…", ""]);
  assert.equal(JSON.parse((await get(broken.port, "/api/state")).body).load, 2);
  assert.match(await faulted.locator("#fault-text").textContent(), /^The module faulted: .*unknown kind 9/);
  assert.deepEqual(await stop(broken), { code: 0, signal: null });
  rmSync(folder, { recursive: true });

  // The page's figures for docs/workbench.md, when asked for.
  if (process.env.GAUGEHOST_PAGE_FIGURES) await allPageFigures(browser, { gaugehost, runner }, dist);

  console.log("workbench browser test passed; screenshot " + screenshot);
} finally {
  await browser.close();
  for (const { server } of servers) if (server.exitCode === null) server.kill("SIGKILL");
}
