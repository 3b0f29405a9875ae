// The web build against the native one: the category table the page lists is what
// `dotdrill list` lists, and for a sample of print requests over every category, count, form,
// answer option, header, sheet count, limit, seed and paper the web build's trace is the native
// trace byte for byte, or both refuse for the same reason (the same first fault, for a sheet
// that would not come out). Usage: node trace_equivalence.mjs DOTDRILL SITE
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadCore } from './web_core.mjs';

const [binary, site] = process.argv.slice(2);
if (!binary || !site) {
  console.error('usage: node trace_equivalence.mjs DOTDRILL SITE');
  process.exit(2);
}
const failures = [];
const fail = (what) => { failures.push(what); console.error(`FAIL ${what}`); };

function native(args) {
  return new Promise((resolve) => {
    execFile(binary, args, { maxBuffer: 1 << 20 }, (error, stdout, stderr) => {
      resolve({ status: error ? error.code : 0, stdout, stderr });
    });
  });
}

const core = loadCore(site);
const { categories } = core.table();

// The table, line for line as `dotdrill list` writes it.
const listed = (await native(['list'])).stdout;
const fromWeb = categories.map((c) => `${c.number} ${c.row} ${c.buttons.map((b) => b.count).join(',')} ${c.shows}\n`).join('');
if (listed !== fromWeb) fail('the web category table differs from dotdrill list');

// The refusal a native run's error names, as the web entry names it.
function nativeRefusal(stderr) {
  const reasons = [
    [/has no problems within these limits/, 'no-problems'], [/chose no sheet layout/, 'nothing-routed'],
    [/needs portrait paper/, 'needs-portrait'], [/is too small for this sheet/, 'page-too-small'],
    [/would not come out as laid out/, 'unsound'], [/途中の式を書く場所が足りません/, 'no-room-for-working'],
  ];
  for (const [pattern, name] of reasons) if (pattern.test(stderr)) return name;
  return null;
}
// The first fault of a native refusal ("document 1: overlap: ..."), counted from 0 as the core does.
function nativeFault(stderr) {
  const m = /\((document (\d+): [^)]*)\)/.exec(stderr);
  return m ? m[1].replace(/^document \d+/, `document ${Number(m[2]) - 1}`) : null;
}

// The sample: every category and count in each form, the options cycling at different periods
// so that they meet in many combinations, and pages of every paper (with the default margin, none
// and the widest) and some odd sizes.
const forms = ['column', 'horizontal', 'collection'];
const answerSets = [[], ['answers'], ['answer_sheet'], ['answers', 'answer_sheet']];
const limits = ['divisor-tenths', 'quotient-tenths', 'divisor-under-10', 'quotient-under-10', 'divisor-whole'];
const pages = [
  { paper: 'A4' }, { paper: 'B5', landscape: true }, { paper: 'letter' }, { paper: 'B4' }, { paper: 'A3', landscape: true },
  { paper: 'A4', margin: 0 }, { paper: 'B5', margin: 25 }, { page: '4000x5600' }, { page: '4960x7015' }, { page: '800x5000' }, { page: '5000x900' }, { page: '150x200' },
  { page: '7015x4960' }, { page: '2480x3507' },
];
const seeds = [0n, 1n, 2n ** 63n - 1n, 2n ** 62n + 12345n, 4294967296n];
const requests = [];
let i = 0;
for (const c of categories) {
  for (const b of c.buttons) {
    for (const form of forms) {
      ++i;
      const r = { category: c.number, count: b.count, form, answers: answerSets[i % 4], red: i % 3 === 0,
                  full: i % 5 === 0, sheets: i % 7 === 0 ? 3 : i % 17 === 0 ? 0 : 1, limits: [],
                  seed: i % 19 === 0 ? seeds[(i / 19) % seeds.length] : BigInt(i * 7919), ...pages[i % pages.length] };
      if (c.row === 'division') for (let l = 0; l < limits.length; ++l) if ((i >> l) & 1 && i % 2) r.limits.push(limits[l]);
      requests.push(r);
    }
  }
}
// Runs at the limits: the most sheets, every division limit at once, the largest seed.
requests.push({ category: 11, count: 30, form: 'column', answers: [], sheets: 999, limits: [], seed: 99n, page: '4960x7015' });
requests.push({ category: 48, count: 20, form: 'collection', answers: ['answers'], sheets: 2, limits, seed: 5n, page: '4960x7015' });
requests.push({ category: 26, count: 20, form: 'horizontal', answers: ['answers'], red: true, full: true, sheets: 2,
                limits: [], seed: 2n ** 63n - 1n, paper: 'A4' });
// The red copy with the working, a sheet of each family, and one refused for room.
for (const [category, count] of [[24, 20], [34, 12], [49, 9], [6, 50]])
  requests.push({ category, count, form: 'column', answers: [], red: true, working: true, sheets: 1, limits: [],
                  seed: 31n, ...(count === 50 ? { page: '609x860' } : { paper: 'A4' }) });

function webRequest(r) {
  const pairs = [['category', r.category], ['count', r.count], ['form', r.form], ['seed', r.seed], ['sheets', r.sheets],
                 ['header', r.full ? 'full' : 'name'], ['red_answers', +!!r.red], ...(r.working ? [['working', 1]] : []),
                 ['answers', +r.answers.includes('answers')], ['answer_sheet', +r.answers.includes('answer_sheet')]];
  for (const l of r.limits) pairs.push(['limit', l]);
  if (r.page) pairs.push(['page', r.page]);
  else pairs.push(['paper', r.paper], ['landscape', +!!r.landscape]);
  if (r.margin !== undefined) pairs.push(['margin', r.margin]);
  return pairs.map(([k, v]) => `${k}=${v}`).join('&');
}

function nativeArgs(r, trace, output) {
  const args = ['print', '--category', String(r.category), '--count', String(r.count), '--form', r.form,
                '--seed', String(r.seed), '--header', r.full ? 'full' : 'name', '--trace', trace];
  if (r.sheets > 0) args.push('--sheets', String(r.sheets));
  if (r.red) args.push('--red-answers');
  if (r.working) args.push('--working');
  if (r.answers.includes('answers')) args.push('--answers');
  if (r.answers.includes('answer_sheet')) args.push('--answer-sheet');
  for (const l of r.limits) args.push('--limit', l);
  if (r.page) args.push('--page', r.page);
  else args.push('--paper', r.paper, ...(r.landscape ? ['--landscape'] : []), '--output', output);
  if (r.margin !== undefined) args.push('--margin', String(r.margin));
  return args;
}

// The recorded run the page replays, written out as trace lines: the drawing lines of the trace
// (no store events), with a picture drawn again into the same rectangle while nothing else was
// drawn (and in the same ink) kept once, as the page and the native backend paint it.
function drawingLines(trace) {
  const kept = [];
  let last = null, ink = '0 0 0';
  for (const line of trace.split('\n')) {
    const word = line.slice(0, line.indexOf(' ') < 0 ? line.length : line.indexOf(' '));
    if (!['begin', 'end', 'draw', 'pen', 'moveto', 'lineto', 'font', 'text', 'color'].includes(word)) continue;
    if (word === 'begin') { last = null; ink = '0 0 0'; }
    if (word === 'lineto' || word === 'text') last = null;
    if (word === 'color') { if (line.slice(6) !== ink) last = null; ink = line.slice(6); }
    if (word === 'draw') {
      const [, , l, t, r, b] = line.split(' ').map(Number);
      if (r <= l || b <= t || line === last) continue;
      last = line;
    }
    kept.push(line);
  }
  return kept.join('\n');
}
function compactLines(docs, pictures) {
  const lines = [];
  for (const doc of docs) {
    lines.push('begin');
    const c = doc.calls;
    for (let i = 0; i < c.length;) {
      switch (c[i]) {
        case 0: lines.push(`draw ${pictures[c[i + 1]]} ${c[i + 2]} ${c[i + 3]} ${c[i + 4]} ${c[i + 5]}`); i += 6; break;
        case 1: lines.push(`pen ${c[i + 1]}`); i += 2; break;
        case 2: lines.push(`moveto ${c[i + 1]} ${c[i + 2]}`); i += 3; break;
        case 3: lines.push(`lineto ${c[i + 1]} ${c[i + 2]}`); i += 3; break;
        case 4: lines.push(`font ${c[i + 1]}`); i += 2; break;
        case 5: lines.push(`text ${c[i + 1]} ${c[i + 2]} ${doc.texts[c[i + 3]]}`); i += 4; break;
        case 6: lines.push(`color ${c[i + 1] >> 16} ${(c[i + 1] >> 8) & 255} ${c[i + 1] & 255}`); i += 2; break;
        default: throw new Error(`unknown call ${c[i]}`);
      }
    }
    lines.push('end');
  }
  return lines.join('\n');
}
const { pictures } = core.table();
let replayed = 0;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dotdrill-web-trace-'));
const seen = new Set();
let compared = 0;
async function check(r, n) {
  const name = `request ${n} (${webRequest(r)})`;
  const web = core.trace(webRequest(r));
  const newline = web.indexOf('\n');
  const head = web.slice(0, newline).split(' ');
  let rest = web.slice(newline + 1);
  let webFault = null;
  if (rest.startsWith('fault ')) {
    webFault = rest.slice(6, rest.indexOf('\n'));
    rest = rest.slice(rest.indexOf('\n') + 1);
  }
  if (head[0] !== 'outcome') return fail(`${name}: the web entry did not take it: ${web.slice(0, 200)}`);
  const refusal = head[1];
  seen.add(refusal);
  // The command line prints at least one sheet; the web's 0 sheets lays out nothing and is
  // compared with the run of no documents it is.
  if (r.sheets === 0) {
    if (refusal === 'none' && head[2] !== '0') fail(`${name}: 0 sheets gave ${head[2]} documents`);
    return;
  }
  // A directory of its own for each run: one run at a time writes into a directory.
  const own = fs.mkdtempSync(path.join(work, `r${n}-`));
  const trace = path.join(own, 'run.trace');
  const result = await native(nativeArgs(r, trace, path.join(own, 'sheets.pdf')));
  ++compared;
  if (result.status === 0) {
    if (refusal !== 'none') return fail(`${name}: native printed, web refused (${refusal})`);
    const expected = fs.readFileSync(trace, 'utf8');
    // What the page is handed for the same request draws what the trace records.
    if (r.sheets <= 3) {
      const run = core.run(webRequest(r));
      ++replayed;
      if (!run.ok || !run.accepted || run.documents !== Number(head[2]) ||
          compactLines(run.docs, pictures) !== drawingLines(expected))
        fail(`${name}: the recorded run the page replays does not draw what the trace records`);
    }
    if (expected !== rest) {
      const a = expected.split('\n'), b = rest.split('\n');
      let k = 0;
      while (k < a.length && a[k] === b[k]) ++k;
      return fail(`${name}: traces differ at line ${k + 1}: native '${a[k]}' web '${b[k]}'`);
    }
  } else {
    const reason = nativeRefusal(result.stderr);
    if (reason === null) return fail(`${name}: native failed otherwise: ${result.stderr.trim()}`);
    if (reason !== refusal) return fail(`${name}: native refused (${reason}), web ${refusal}`);
    if (reason === 'unsound' && nativeFault(result.stderr) !== webFault)
      fail(`${name}: native fault '${nativeFault(result.stderr)}', web '${webFault}'`);
  }
  fs.rmSync(own, { recursive: true, force: true });
}

const parallel = Math.max(1, Math.min(6, os.availableParallelism?.() ?? 4));
let next = 0;
// Each worker lays its web runs out one at a time (the core is single-threaded) while the native
// runs go in parallel.
await Promise.all(Array.from({ length: parallel }, async () => {
  while (next < requests.length) {
    const n = next++;
    await check(requests[n], n);
  }
}));
fs.rmSync(work, { recursive: true, force: true });

for (const reason of ['none', 'no-problems', 'needs-portrait', 'page-too-small', 'unsound', 'no-room-for-working'])
  if (!seen.has(reason)) fail(`the sample met no run with outcome ${reason}`);
console.log(`${requests.length} requests, ${compared} compared with the native build (${replayed} of them also as the ` +
            `page replays them), outcomes seen: ${[...seen].join(' ')}`);
if (failures.length) {
  console.error(`${failures.length} of them differ`);
  process.exit(1);
}
