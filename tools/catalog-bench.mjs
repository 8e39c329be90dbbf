#!/usr/bin/env node
// How long the workbench takes to list a Gauges folder as panel builders fill
// it, and to show a picture of every gauge in it: 300 modules built
// elsewhere (copies of the era, kinds, pair and refusing fixtures, on a C
// runtime, with element kinds gaugehost does not run and entries that
// refuse), one in ten of them damaged (cut short, or without their Windows
// header). Served natively by dist/gaugehost and under Wine by
// dist/gaugehost.exe, each twice: with an empty cache, then with the cache
// the first serve left.
//
// A benchmark, not a test: it prints what it measured, and fails only where
// a serve never got that far. Run it after `make` and the modules' build:
//
//   node tools/catalog-bench.mjs [--modules N] [--native | --wine] [--dist DIR] [--keep]
//
// --dist takes the programs from another build's dist/, to compare.
// Times are from the first request for the listing, once the server says
// where it is: "listed" when every module is in the listing, "faces" when
// every gauge listed has a picture (its face, or why it has none), "live"
// when the listing says it is complete (every gauge that runs here drawn).
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const args = process.argv.slice(2);
const option = (name) => args.includes(name);
const modulesWanted = Number(args[args.indexOf("--modules") + 1] ?? 0) || 300;
const fixtures = join(root, "build/modules/tests/fixtures/era_module");
const kinds = ["era", "kinds", "pair", "refusing"];

function makeFolder() {
  const folder = mkdtempSync(join(tmpdir(), "gaugehost-catalog-bench-"));
  const gauges = join(folder, "Gauges");
  const panel = join(folder, "Panel");
  mkdirSync(gauges);
  mkdirSync(panel);
  const bytes = Object.fromEntries(kinds.map((kind) => [kind, readFileSync(join(fixtures, `${kind}.gau`))]));
  for (let index = 0; index < modulesWanted; ++index) {
    const kind = kinds[index % kinds.length];
    const file = join(gauges, `${kind}_${String(index).padStart(3, "0")}.gau`);
    if (index % 20 === 9) {
      writeFileSync(file, bytes[kind].subarray(0, bytes[kind].length >> 1)); // cut short
    } else if (index % 20 === 19) {
      const damaged = Buffer.from(bytes[kind]);
      damaged.write("XX", 0, "latin1"); // no MZ: not a Windows DLL
      writeFileSync(file, damaged);
    } else {
      copyFileSync(join(fixtures, `${kind}.gau`), file);
    }
  }
  writeFileSync(join(panel, "panel.cfg"),
    "[Window Titles]\r\nWindow00=Main\r\n\r\n[Window00]\r\nsize_mm=640,480\r\nposition=0\r\nvisible=1\r\n" +
    "gauge00=pair_002!left, 10, 10\r\ngauge01=era_000!era, 100, 10\r\n");
  return { folder, gauges, config: join(panel, "panel.cfg") };
}

// The server started, and its port once it says it.
function serve(host, made, cache) {
  const env = { ...process.env, GAUGEHOST_CACHE_DIR: host.path(cache), WINEDEBUG: "-all" };
  const serveArgs = ["serve", host.path(made.config), "--gauges", host.path(made.gauges), "--edit", "--no-watch", "--port", "0",
    ...host.options];
  if (host.wine) env.WINEPREFIX = host.prefix;
  const child = host.exe
    ? spawn("wine", [host.program, ...serveArgs], { env, stdio: ["ignore", "pipe", "pipe"] })
    : spawn(host.program, serveArgs, { env, stdio: ["ignore", "pipe", "pipe"] });
  const port = new Promise((found, failed) => {
    let said = "";
    const read = (chunk) => {
      said += chunk;
      const match = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) found(Number(match[1]));
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.on("exit", (status) => failed(new Error(`${host.name} ended (${status}) before it served: ${said}`)));
    setTimeout(() => failed(new Error(`${host.name} did not serve within 120 s: ${said}`)), 120000);
  });
  return { child, port };
}

async function listing(port) {
  const answer = await fetch(`http://127.0.0.1:${port}/api/panel/gauges`);
  if (answer.status !== 200) throw new Error(`the listing answered ${answer.status}: ${await answer.text()}`);
  return answer.json();
}

async function askEachPicture(port, listed, start) {
  const listedAt = (performance.now() - start) / 1000;
  for (const module of listed.modules)
    for (const gauge of module.gauges)
      await fetch(`http://127.0.0.1:${port}/api/panel/gauges/picture?module=${module.module}&gauge=${gauge}`)
        .then((answer) => answer.arrayBuffer());
  const drawnAt = (performance.now() - start) / 1000;
  return { listed: listedAt, faces: drawnAt, live: drawnAt };
}

async function measure(host, made, cache) {
  const { child, port: portSaid } = serve(host, made, cache);
  try {
    const port = await portSaid;
    const start = performance.now();
    const times = {};
    let last;
    while (performance.now() - start < 300000) {
      last = await listing(port);
      // A build from before the listing said how far it had come: it answers
      // once every module is listed, and draws each picture when asked.
      if (last.complete === undefined) return { ...(await askEachPicture(port, last, start)), modules: last.modules.length,
        refused: last.modules.filter((module) => module.problem !== null).length, stages: {} };
      const now = (performance.now() - start) / 1000;
      const gauges = last.modules.flatMap((module) => module.gauges.map((gauge) => `${module.module}!${gauge}`));
      if (times.listed === undefined && last.modules.length === modulesWanted) times.listed = now;
      if (times.faces === undefined && last.modules.length === modulesWanted && gauges.every((name) => name in last.pictures))
        times.faces = now;
      if (last.complete) {
        times.live = now;
        break;
      }
      await new Promise((done) => setTimeout(done, 20));
    }
    const stages = Object.values(last.pictures).reduce((count, stage) => ({ ...count, [stage]: (count[stage] ?? 0) + 1 }), {});
    const refused = last.modules.filter((module) => module.problem !== null).length;
    return { ...times, modules: last.modules.length, refused, stages };
  } finally {
    child.kill("SIGTERM");
    await new Promise((done) => child.exitCode !== null ? done() : child.on("exit", done));
    // The Windows processes of the bench's own prefix, which wine's own end leaves behind.
    if (host.wine) spawnSync("wineserver", ["-k"], { env: { ...process.env, WINEPREFIX: host.prefix } });
  }
}

// Natively the Linux build keeps the panel (its era gauge drawn as a box);
// otherwise it hands the panel to gaugehost.exe under Wine, as a builder's
// panel of modules on a C runtime is served here, or gaugehost.exe serves
// it itself, as on Windows.
const prefix = join(root, "build/catalog-bench/wine-prefix");
const dist = args.includes("--dist") ? resolve(args[args.indexOf("--dist") + 1]) : join(root, "dist");
const linux = join(dist, "gaugehost"), exe = join(dist, "gaugehost.exe");
const windowsPath = (p) => `Z:${p.replaceAll("/", "\\")}`;
const hosts = [];
if (!option("--wine"))
  hosts.push({ name: "native (dist/gaugehost --no-wine)", program: linux, options: ["--no-wine"], path: (p) => p });
if (!option("--native")) {
  mkdirSync(prefix, { recursive: true });
  hosts.push({ name: "Linux build handing over to gaugehost.exe", program: linux, options: [], wine: true, prefix,
    path: (p) => p });
  hosts.push({ name: "Wine (dist/gaugehost.exe)", program: exe, options: [], wine: true, exe: true, prefix,
    path: windowsPath });
}

const made = makeFolder();
console.log(`${modulesWanted} modules in ${made.gauges}`);
let failed = false;
for (const host of hosts) {
  const cache = join(made.folder, `cache-${hosts.indexOf(host)}`);
  for (const run of ["empty cache", "cache kept"]) {
    try {
      const got = await measure(host, made, cache);
      const seconds = (value) => value === undefined ? "never" : `${value.toFixed(2)} s`;
      console.log(`${host.name}, ${run}: listed ${seconds(got.listed)}, every face ${seconds(got.faces)}, ` +
        `complete ${seconds(got.live)}; ${got.modules} modules, ${got.refused} refused, pictures ${JSON.stringify(got.stages)}`);
      failed ||= got.live === undefined;
    } catch (error) {
      console.log(`${host.name}, ${run}: ${error.message}`);
      failed = true;
    }
  }
}
if (option("--keep")) console.log(`kept ${made.folder}`);
else rmSync(made.folder, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
