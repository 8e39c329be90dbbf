// The page's figures, for docs/workbench.md: for a lone torvik and a window
// of 60 gauges, the frames the page shows of those the server runs, the time
// from a click to its picture on the page (median and 90th percentile), and
// the server's share of a core. A measurement, printed, not a timed test:
// workbench_test.mjs runs it where GAUGEHOST_PAGE_FIGURES is set, and it runs
// on its own against any build's gaugehost, so that two builds compare:
//
// node page_figures.mjs PLAYWRIGHT_DIR DIST_DIR GAUGEHOST [RUNNER]
import { mkdtempSync, rmSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";

import { countFrames, launchChromium, openPage, send, serve, serverTempDir, stop, writeCrowdedPanel } from "./workbench_support.mjs";

// torvik's HDG button, in its own pixels: where a click lands, and its lamp.
const hdgClick = [310, 80];
const hdgLamp = [292, 62, 35, 35];
const json = { "Content-Type": "application/json" };

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
}

// Watches the lamp's pixels on the page at every animation frame, and notes
// how long after each pointer press they changed.
async function watchLamp(page, [x, y, width, height]) {
  await page.evaluate(([x, y, width, height]) => {
    const scratch = document.createElement("canvas");
    Object.assign(scratch, { width, height });
    const context = scratch.getContext("2d", { willReadFrequently: true });
    const look = () => {
      context.clearRect(0, 0, width, height);
      context.drawImage(document.getElementById("picture"), x, y, width, height, 0, 0, width, height);
      return context.getImageData(0, 0, width, height).data.join();
    };
    window.clickTimes = [];
    let pressed = null;
    document.addEventListener("pointerdown", () => { pressed = { at: performance.now(), looked: look() }; }, true);
    const watch = () => {
      if (pressed && look() !== pressed.looked) {
        window.clickTimes.push(performance.now() - pressed.at);
        pressed = null;
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  }, [x, y, width, height]);
}

// The figures of one served page; `scale` maps torvik's pixels to the
// picture's, `at` is torvik's top left corner there.
export async function pageFigures(page, { server, port }, what, { scale = 1, at = [0, 0], clicks = 20 } = {}) {
  const { ran, shown, seconds, cpu } = await countFrames(page, { server, port }, 5000);

  // The lamp lights only with the autopilot's power on (var 103).
  assert.equal((await send(port, "POST", "/api/set", json, '{"id": 103, "value": 1}')).status, 200);
  const lamp = hdgLamp.map((v, i) => Math.floor(v * scale) + (i < 2 ? at[i] : 0));
  await watchLamp(page, lamp);
  const area = await page.locator("#picture").boundingBox();
  const zoom = area.width / (await page.locator("#picture").evaluate((p) => p.naturalWidth ?? p.width));
  for (let i = 0; i < clicks; ++i) {
    const seen = await page.evaluate(() => window.clickTimes.length);
    const [x, y] = [at[0] + hdgClick[0] * scale, at[1] + hdgClick[1] * scale];
    await page.mouse.click(area.x + (x + 0.5) * zoom, area.y + (y + 0.5) * zoom);
    await page.waitForFunction((n) => window.clickTimes.length > n, seen, { timeout: 5000 });
    // Clicks at every phase of the server's frame.
    await page.waitForTimeout(120 + Math.random() * 60);
  }
  const times = await page.evaluate(() => window.clickTimes);
  const figures = { shownPerRun: shown / ran, shownPerSecond: shown / seconds, ranPerSecond: ran / seconds, cpu,
    clickMedian: percentile(times, 0.5), clickP90: percentile(times, 0.9) };
  console.log(`figures, ${what}: ${shown} frames shown of ${ran} run (${figures.shownPerRun.toFixed(3)}; ` +
    `${figures.shownPerSecond.toFixed(1)} of ${figures.ranPerSecond.toFixed(1)} a second), click to picture ` +
    `${figures.clickMedian.toFixed(0)} ms median, ${figures.clickP90.toFixed(0)} ms p90 over ${clicks} clicks, ` +
    `the server at ${Math.round(cpu * 100)} % of a core`);
  return figures;
}

// torvik's own width, from its picture's PNG header.
async function torvikWidth(port) {
  const png = await new Promise((resolve, reject) => {
    request({ host: "127.0.0.1", port, path: "/api/picture.png" }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve(Buffer.concat(chunks)));
    }).on("error", reject).end();
  });
  return png.readUInt32BE(16);
}

// Both pages' figures, each in a page of its own.
export async function allPageFigures(browser, { gaugehost, runner }, dist) {
  const torvik = await serve({ gaugehost, runner }, join(dist, "torvik.gau"));
  try {
    const page = await openPage(browser, torvik.url);
    const width = await torvikWidth(torvik.port);
    await pageFigures(page, torvik, "torvik alone");
    await page.close();
    const crowd = mkdtempSync(join(serverTempDir(), "figures-"));
    const sixty = await serve({ gaugehost, runner }, writeCrowdedPanel(crowd), "--gauges", dist);
    try {
      const crowded = await openPage(browser, sixty.url);
      await pageFigures(crowded, sixty, "a window of 60 gauges", { scale: 160 / width });
      await crowded.close();
    } finally {
      await stop(sixty);
      rmSync(crowd, { recursive: true });
    }
  } finally {
    await stop(torvik);
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [playwrightDir, dist, gaugehost, runner] = process.argv.slice(2);
  const browser = await launchChromium(playwrightDir);
  try {
    await allPageFigures(browser, { gaugehost, runner }, dist);
  } finally {
    await browser.close();
  }
}
