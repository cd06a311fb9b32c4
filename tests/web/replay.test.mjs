// Every input script replays in node as with the desktop program (those that need a catalogue: in
// Chromium, browser.test.mjs): the same trace, the same log
// (lines that report processor time masked), the same trees, and pictures within a few steps a channel.
//   node --test tests/web/      (after scripts/web.sh; SALON_BUILD and SALON_WEB_BUILD name other builds)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { largestDifference, readPng } from './png.mjs';
import { build, DESKTOP, masked, needsCatalogue, NODE, optionsOf, runProgram, scripts, webBuild } from './runs.mjs';

const SHOT_STEPS = 4;  // wasm's float rounding may move a blended channel by a step or two

const ready = existsSync(join(build, 'salon')) && existsSync(join(webBuild, 'node/salon.js'));

// Node has no fetch for the wasm program: scripts that need a catalogue replay in Chromium instead.
for (const script of readdirSync(scripts).filter((f) => f.endsWith('.txt') && !needsCatalogue(f)).sort()) {
  test(`${script} replays in node as on the desktop`, { skip: !ready && 'needs build/ and build-web/' }, async () => {
    const options = optionsOf(script);
    const [desktop, web] = await Promise.all([runProgram(DESKTOP, join(scripts, script), options),
                                              runProgram(NODE, join(scripts, script), options)]);
    try {
      assert.equal(desktop.status, 0, desktop.stderr);
      assert.equal(web.status, 0, web.stderr);
      assert.equal(masked(web.dir, 'trace.tsv'), masked(desktop.dir, 'trace.tsv'));
      assert.equal(masked(web.dir, 'log.txt'), masked(desktop.dir, 'log.txt'));
      const written = readdirSync(desktop.dir).filter((f) => /\.(png|txt)$/.test(f) && f !== 'log.txt');
      assert.deepEqual(readdirSync(web.dir).filter((f) => written.includes(f)).sort(), written.sort());
      for (const file of written) {
        if (file.endsWith('.txt')) {
          assert.equal(masked(web.dir, file), masked(desktop.dir, file), file);
        } else {
          const steps = largestDifference(readPng(join(web.dir, file)), readPng(join(desktop.dir, file)));
          assert.ok(steps <= SHOT_STEPS, `${file} differs by ${steps} steps`);
        }
      }
    } finally {
      rmSync(desktop.dir, { recursive: true, force: true });
      rmSync(web.dir, { recursive: true, force: true });
    }
  });
}
