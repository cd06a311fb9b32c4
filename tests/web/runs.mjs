// Headless runs of the desktop program and of the node build with the same options, each in a
// folder of its own, and the files they write, masked where runs may rightly differ.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../..', import.meta.url));
export const build = resolve(process.env.SALON_BUILD ?? join(root, 'build'));
export const webBuild = resolve(process.env.SALON_WEB_BUILD ?? join(root, 'build-web'));
export const scripts = join(root, 'tests/app/scripts');

export const DESKTOP = [join(build, 'salon')];
export const NODE = ['node', '--no-experimental-fetch', join(webBuild, 'node/salon.js')];

// Resolves when the program ends; the event loop keeps running meanwhile (a test's server answers).
export function runProgram(program, scriptPath, options = []) {
  const dir = mkdtempSync(join(tmpdir(), 'salon-web-'));
  const args = [...options, '--headless', '--script', scriptPath, '--log', 'log.txt', '--trace', 'trace.tsv',
                '--resources', build, '--writable', 'w', '--pictures', 'p'];
  const child = spawn(program[0], [...program.slice(1), ...args], { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  return new Promise((done) => child.on('close', (status) => done({ dir, status, stderr })));
}

// Processor time ("in 0.12 seconds") and the run's own folder are masked.
export function maskedText(text, dir) {
  return text.replaceAll(dir, 'RUN').replace(/ in \d+\.\d\d seconds/g, ' in N seconds');
}

export function masked(dir, name) {
  const file = join(dir, name);
  return existsSync(file) ? maskedText(readFileSync(file, 'utf8'), dir) : null;
}

// A script's first line runs it from the repository root: "# build/salon --headless OPTIONS --script PATH".
function commandLine(script) {
  const words = readFileSync(join(scripts, script), 'utf8').split('\n', 1)[0].split(/\s+/).filter(Boolean);
  if (words[0] !== '#' || words[1] !== 'build/salon')
    throw new Error(`${script}: its first line does not say how it is run`);
  return words.slice(2);
}

// The options of that line, less what each run gives itself: --headless, the script's path, and the
// catalogue, which stands for the test's own server ("--catalogue URL").
export function optionsOf(script) {
  const words = commandLine(script);
  const out = [];
  for (let i = 0; i < words.length; ++i) {
    if (words[i] === '--script' || words[i] === '--catalogue') ++i;
    else if (words[i] !== '--headless') out.push(words[i]);
  }
  return out;
}

// A script that needs a served catalogue.
export const needsCatalogue = (script) => commandLine(script).includes('--catalogue');
