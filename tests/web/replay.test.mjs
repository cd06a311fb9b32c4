// Every input script replays in node as with the desktop program: the same trace, the same log
// (lines that report processor time masked), the same trees, and pictures within a few steps a channel.
//   node --test tests/web/      (after scripts/web.sh; SALON_BUILD and SALON_WEB_BUILD name other builds)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { largestDifference, readPng } from './png.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const build = resolve(process.env.SALON_BUILD ?? join(root, 'build'));
const webBuild = resolve(process.env.SALON_WEB_BUILD ?? join(root, 'build-web'));
const scripts = join(root, 'tests/app/scripts');
const SHOT_STEPS = 4;  // wasm's float rounding may move a blended channel by a step or two

// The options a script is meant for, as its opening comment names them ("--scene dress:1").
function optionsOf(script) {
  const options = [];
  for (const line of readFileSync(join(scripts, script), 'utf8').split('\n')) {
    if (!line.startsWith('#')) break;
    for (const m of line.matchAll(/--(scene|device) ([^\s)]+)/g)) options.push(`--${m[1]}`, m[2]);
  }
  return options.slice(0, 4);
}

function run(program, script, options) {
  const dir = mkdtempSync(join(tmpdir(), 'salon-web-'));
  const args = [...options, '--headless', '--script', join(scripts, script), '--log', 'log.txt',
                '--trace', 'trace.tsv', '--resources', build, '--writable', 'w', '--pictures', 'p'];
  const result = spawnSync(program[0], [...program.slice(1), ...args], { cwd: dir, encoding: 'utf8' });
  return { dir, status: result.status, stderr: result.stderr };
}

// The run's own folder is masked too: each run has one of its own.
const masked = (dir, name) => {
  const file = join(dir, name);
  if (!existsSync(file)) return null;
  return readFileSync(file, 'utf8').replaceAll(dir, 'RUN').replace(/ in \d+\.\d\d seconds/g, ' in N seconds');
};

const ready = existsSync(join(build, 'salon')) && existsSync(join(webBuild, 'node/salon.js'));

for (const script of readdirSync(scripts).filter((f) => f.endsWith('.txt')).sort()) {
  test(`${script} replays in node as on the desktop`, { skip: !ready && 'needs build/ and build-web/' }, () => {
    const options = optionsOf(script);
    const desktop = run([join(build, 'salon')], script, options);
    const web = run(['node', '--no-experimental-fetch', join(webBuild, 'node/salon.js')], script, options);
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
