// The web edition's figures: a count-button press to sheets on screen in Chromium for categories
// 26, 43 and 37, each beside the native print run of the same request (the whole `dotdrill print`
// into a PDF); the whole site gzipped; the wasm the site carries. Targets: a press at most 1.5
// times the native run, the site at most 1 MB gzipped, the wasm at most 300 KB. Prints the
// figures and ends with status 1 when one misses its target.
// Usage: node bench/web/press_bench.mjs DOTDRILL SITE [RUNS]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [binary, siteArg, runsArg] = process.argv.slice(2);
if (!binary || !siteArg) {
  console.error('usage: node press_bench.mjs DOTDRILL SITE [RUNS]');
  process.exit(2);
}
const site = path.resolve(siteArg);
const runs = Number(runsArg || 9);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let missed = 0;
const report = (what, value, target, unit) => {
  const ok = value <= target;
  if (!ok) ++missed;
  console.log(`${ok ? 'ok  ' : 'MISS'} ${what}: ${value.toFixed(1)} ${unit} (target at most ${target} ${unit})`);
};

// Sizes: every file of the site gzipped at the best level, and the wasm inside dotdrill.js.
let gzipped = 0;
const walk = (dir) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(file);
    else gzipped += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
};
walk(site);
const script = fs.readFileSync(path.join(site, 'dotdrill.js'), 'utf8');
const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(script);
const wasmBytes = wasm ? Buffer.from(wasm[1], 'base64') : Buffer.alloc(0);
report('the site, gzipped', gzipped / 1024, 1024, 'KB');
report('the wasm', wasmBytes.length / 1024, 300, 'KB');
console.log(`     the wasm gzipped: ${(zlib.gzipSync(wasmBytes, { level: 9 }).length / 1024).toFixed(1)} KB`);

// The presses.
const presses = [
  { category: 26, count: 10, name: '＋−混合 10問' },
  { category: 43, count: 6, name: '00.00 × 00.00 6問' },
  { category: 37, count: 6, name: '総合（37）6問' },
];
const browser = await chromium.launch({
  executablePath: process.env.DOTDRILL_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dotdrill-web-bench-'));
for (const p of presses) {
  const page = await browser.newPage();
  await page.addInitScript(() => { window.print = () => {}; });
  await page.goto(pathToFileURL(path.join(site, 'index.html')).href + '?seed=1');
  const button = page.getByRole('button', { name: p.name, exact: true });
  await button.waitFor();
  const times = [];
  for (let r = 0; r < runs + 1; ++r) {
    const ms = await button.evaluate((b) => new Promise((resolve) => {
      const start = performance.now();
      const seen = new MutationObserver(() => {
        if (document.body.dataset.ready === 'yes') {
          seen.disconnect();
          // The sheets are on screen once the browser has painted them.
          requestAnimationFrame(() => resolve(performance.now() - start));
        }
      });
      seen.observe(document.body, { attributes: true, attributeFilter: ['data-ready'] });
      b.click();
    }));
    if (r > 0) times.push(ms);  // the first press warms the page up
  }
  await page.close();
  const native = [];
  for (let r = 0; r < runs; ++r) {
    const start = process.hrtime.bigint();
    execFileSync(binary, ['print', '--category', String(p.category), '--count', String(p.count), '--seed', '1',
                          '--output', path.join(work, 'sheets.pdf')], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    native.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const web = median(times), run = median(native);
  console.log(`     category ${p.category} × ${p.count}: press to sheets ${web.toFixed(1)} ms, native print run ${run.toFixed(1)} ms`);
  report(`category ${p.category}: press to sheets as a multiple of the native run`, web / run, 1.5, '×');
}
await browser.close();
fs.rmSync(work, { recursive: true, force: true });
process.exit(missed ? 1 : 0);
