#!/usr/bin/env node
// Runs a server under Wine in the guest that suites-start.sh booted, as if it
// ran here under this machine's Wine: `wine PROGRAM ARG...` starts in the
// guest, its output and errors stream here, Ctrl-C or a termination request
// here stops it there, and this exits with its status. The port it serves on
// is forwarded from this machine's 127.0.0.1 to the same port in the guest,
// so the address it prints is valid here; a port of 0, or none, is replaced
// with one free here.
//   WINE_GUEST_JOB=JOB serve-in-guest.mjs PROGRAM ARG...
import { connect, createServer } from "node:net";
import { closeSync, existsSync, openSync, readFileSync, readSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const job = process.env.WINE_GUEST_JOB;
const args = process.argv.slice(2);

function fail(message) {
  process.stderr.write(`serve-in-guest: ${message}\n`);
  process.exit(1);
}

if (!job || args.length === 0) fail("usage: WINE_GUEST_JOB=JOB serve-in-guest.mjs PROGRAM ARG...");

function guestRunning() {
  if (existsSync(join(job, "ended")) || existsSync(join(job, "done"))) return false;
  try {
    process.kill(Number(readFileSync(join(job, "pid"), "latin1")), 0);
    return true;
  } catch {
    return false;
  }
}

if (!guestRunning()) fail(`no Wine guest running in ${job} (windows_guest_start)`);

// One command to the guest's QEMU, on its QMP monitor (run.sh --network),
// whose socket lies outside the job folder, in one short enough for a
// socket's path; resolves with the human monitor's answer, empty when all
// went well.
function monitor(commandLine) {
  return new Promise((resolve, reject) => {
    const socket = connect(readFileSync(join(job, "qmp-socket"), "utf8").trim());
    const requests = [{ execute: "qmp_capabilities" },
      { execute: "human-monitor-command", arguments: { "command-line": commandLine } }];
    let pending = "";
    socket.on("error", reject);
    socket.on("data", (chunk) => {
      pending += chunk;
      for (let end; (end = pending.indexOf("\n")) >= 0;) {
        const message = JSON.parse(pending.slice(0, end));
        pending = pending.slice(end + 1);
        if (message.error) {
          socket.destroy();
          reject(new Error(message.error.desc));
        } else if ("QMP" in message || "return" in message) {
          if (requests.length > 0) {
            socket.write(JSON.stringify(requests.shift()) + "\n");
          } else {
            socket.end();
            resolve(message.return);
          }
        }
      }
    });
  });
}

function freePortHere() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A test may start while the guest is still booting: its QEMU opens the
// monitor's socket a moment after the guest's start.
async function monitorOnceUp(commandLine) {
  for (;;) {
    try {
      return await monitor(commandLine);
    } catch (error) {
      if (!["ENOENT", "ECONNREFUSED"].includes(error.code) || !guestRunning()) throw error;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }
}

// The forward itself holds the port here from its start, so a port taken
// between the probe and the forward only costs another try.
async function forward(wanted) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = wanted || (await freePortHere());
    const answer = await monitorOnceUp(`hostfwd_add net0 tcp:127.0.0.1:${port}-10.0.2.15:${port}`);
    if (answer.trim() === "") return port;
    if (wanted) fail(`cannot forward port ${port} into the guest: ${answer.trim()}`);
  }
  fail("cannot find a free port to forward into the guest");
}

const portAt = args.findIndex((arg) => arg === "--port" || arg.startsWith("--port="));
const given = portAt < 0 ? 0 : Number(args[portAt].startsWith("--port=") ? args[portAt].slice(7) : args[portAt + 1]);
const port = await forward(given).catch((error) => fail(`cannot reach the guest's monitor: ${error.message}`));
if (portAt < 0) args.push("--port", String(port));
else if (args[portAt] === "--port") args[portAt + 1] = String(port);
else args[portAt] = `--port=${port}`;

// Named after this process, unique among the guest's servers.
const name = `serve-${process.pid}-${Date.now()}`;
const file = (suffix) => join(job, `${name}.${suffix}`);
writeFileSync(file("serve.part"), [port, "wine", ...args].join("\t") + "\n");
renameSync(file("serve.part"), file("serve"));

// The stop is passed on as the signal that asked for it.
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => {
    if (!existsSync(file("interrupt"))) writeFileSync(file("interrupt"), signal.slice(3));
  });
}

// What the guest's server has written since the last look.
const streams = [["out", process.stdout], ["err", process.stderr]].map(([suffix, stream]) => ({ suffix, stream, offset: 0 }));
function passOn() {
  for (const from of streams) {
    if (!existsSync(file(from.suffix))) continue;
    const fd = openSync(file(from.suffix), "r");
    const buffer = Buffer.alloc(65536);
    for (let read; (read = readSync(fd, buffer, 0, buffer.length, from.offset)) > 0;) {
      from.stream.write(buffer.subarray(0, read));
      from.offset += read;
    }
    closeSync(fd);
  }
}

let status = null;
while (status === null) {
  await new Promise((resolve) => setTimeout(resolve, 50));
  passOn();
  if (existsSync(file("status"))) {
    status = Number(readFileSync(file("status"), "latin1"));
  } else if (!guestRunning()) {
    process.stderr.write(`serve-in-guest: the Wine guest ended before ${args[0]} did\n`);
    status = 1;
  }
}
passOn();
await monitor(`hostfwd_remove net0 tcp:127.0.0.1:${port}`).catch(() => {});
process.exit(status);
