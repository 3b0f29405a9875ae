// The site in a real browser: Debian's Chromium, headless, driven by playwright-core, opens the
// site from file:// and is used through the controls' accessible names as a teacher would. The
// printed pages (page.pdf) of a press, rasterised at 600 dpi, are compared with the native
// build's --png pages of the same request and seed, both drawing the glyphs from the face's
// outlines; the page works from the keyboard alone, words a refusal as the window does, and asks
// for nothing outside its own folder.
// Usage: node browser_test.mjs DOTDRILL SITE
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { compareInk, pngInk } from './ink.mjs';

const [binary, siteArg] = process.argv.slice(2);
if (!binary || !siteArg) {
  console.error('usage: node browser_test.mjs DOTDRILL SITE');
  process.exit(2);
}
const site = path.resolve(siteArg);
const siteUrl = pathToFileURL(path.join(site, 'index.html')).href;
const siteFolder = pathToFileURL(site).href + '/';
const browserPath = process.env.DOTDRILL_CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(browserPath)) {
  console.error(`no Chromium at ${browserPath} (set DOTDRILL_CHROMIUM)`);
  process.exit(77);
}

const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dotdrill-web-browser-'));

// Chromium as the machine allows it: its background services off (they would try the network)
// and a profile of its own; playwright passes --no-sandbox itself.
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run',
         '--disable-sync', '--disable-quic'],
});

// A fresh page of the site, recording every request it makes and replacing the print dialog by
// a count of the calls (a headless browser has no dialog).
async function openSite(query = '') {
  const context = await browser.newContext();
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    window.printCalls = 0;
    window.print = () => { window.printCalls += 1; };
  });
  await page.goto(siteUrl + query);
  return { context, page, requests, errors };
}

async function pressAndWait(page, buttonName) {
  await page.getByRole('button', { name: buttonName, exact: true }).click();
  await page.waitForFunction(() => document.body.dataset.ready !== 'no', null, { timeout: 60000 });
  return page.evaluate(() => document.body.dataset.ready);
}

function pdfPages(pdf) {
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  return Number(/Pages:\s+(\d+)/.exec(info)[1]);
}

// The requests compared page by page with the native build: what is chosen on the page, the
// count button pressed, and the same request on the command line.
const compared = [
  {
    name: 'addition, column form, A4',
    seed: 11, choose: async () => {}, button: '0.□ + 0.□ = 0.□ 10問',
    args: ['--category', '1', '--count', '10'],
  },
  {
    name: 'mixed, horizontal form with answers, red answers and the full header, B5',
    seed: 12,
    choose: async (page) => {
      await page.getByRole('button', { name: '横書', exact: true }).click();
      await page.getByRole('checkbox', { name: '答え', exact: true }).check();
      await page.getByRole('checkbox', { name: '赤字の答え' }).check();
      await page.getByRole('checkbox', { name: '日付・点数欄' }).check();
      await page.getByRole('combobox', { name: '用紙' }).selectOption('B5');
    },
    button: '＋−混合 15問',
    args: ['--category', '26', '--count', '15', '--form', 'horizontal', '--answers', '--red-answers', '--header', 'full',
           '--paper', 'B5'],
  },
  {
    name: 'division, problem collection with an answer sheet and a limit, two sheets, letter',
    seed: 13,
    choose: async (page) => {
      await page.getByRole('button', { name: '問題集', exact: true }).click();
      await page.getByRole('checkbox', { name: '答え別紙', exact: true }).check();
      await page.getByRole('checkbox', { name: '除数整数に制限' }).check();
      await page.getByLabel('枚数').fill('2');
      await page.getByRole('combobox', { name: '用紙' }).selectOption('letter');
    },
    button: '□□.□ ÷ □ 20問',
    args: ['--category', '45', '--count', '20', '--form', 'collection', '--answer-sheet', '--limit', 'divisor-whole',
           '--sheets', '2', '--paper', 'letter'],
  },
  {
    name: 'sums with their working in the red copy, A4',
    seed: 14,
    choose: async (page) => {
      const working = page.getByRole('checkbox', { name: '途中の式' });
      check(await working.isDisabled(), '途中の式 waits for 赤字の答え');
      await page.getByRole('checkbox', { name: '赤字の答え' }).check();
      await working.check();
    },
    button: '0.□ + 0.□ = 1.□ 15問',
    args: ['--category', '2', '--count', '15', '--red-answers', '--working'],
  },
];

for (const c of compared) {
  const { context, page, requests, errors } = await openSite(`?seed=${c.seed}`);
  await c.choose(page);
  const ready = await pressAndWait(page, c.button);
  check(ready === 'yes', `${c.name}: the sheets are drawn (${ready}; ${await page.locator('#message').textContent()})`);
  check(await page.evaluate(() => window.printCalls) === 1, `${c.name}: the press opens the print dialog once`);
  check((await page.locator('#seed-line').textContent()).includes(String(c.seed)), `${c.name}: the page shows the seed`);
  const pdf = path.join(work, `${c.seed}.pdf`);
  await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
  // The glyphs are the face's outlines, not pictures: these requests draw no cup, the one glyph
  // that stays a picture, so the sheets and their PDF hold no picture at all.
  const drawn = await page.evaluate(() => ({
    outlines: document.querySelectorAll('svg.sheet use').length,
    pictures: document.querySelectorAll('svg.sheet image').length,
  }));
  const pdfPictures = execFileSync('pdfimages', ['-list', pdf], { encoding: 'utf8' }).trim().split('\n').length - 2;
  check(drawn.outlines > 0 && drawn.pictures === 0 && pdfPictures === 0,
        `${c.name}: the glyphs are drawn as outlines (${drawn.outlines} placements; ${drawn.pictures} pictures in the ` +
        `sheets, ${pdfPictures} in the PDF)`);
  const pngDir = path.join(work, `native-${c.seed}`);
  const report = execFileSync(binary, ['print', ...c.args, '--seed', String(c.seed), '--png', pngDir],
                              { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  const documents = Number(/printed (\d+) document/.exec(report)[1]);
  const pages = pdfPages(pdf);
  check(pages === documents, `${c.name}: ${pages} printed pages for the native run's ${documents} documents`);
  const shown = await page.locator('#page_number').textContent();
  check(shown === `1 / ${documents}`, `${c.name}: the preview shows "${shown}"`);
  for (let p = 1; p <= Math.min(pages, documents); ++p) {
    // Rasterised by poppler's Cairo renderer: its Splash renderer (pdftoppm) rounds the edges of a
    // stretched picture by the float noise of the page's matrix, a pixel this way or that, so that
    // the same picture in the same rectangle of two PDFs comes out differently.
    const raster = path.join(work, `web-${c.seed}-${p}`);
    execFileSync('pdftocairo', ['-png', '-gray', '-r', '600', '-f', String(p), '-l', String(p), '-singlefile', pdf, raster]);
    const web = pngInk(`${raster}.png`);
    const native = pngInk(path.join(pngDir, `page-${String(p).padStart(3, '0')}.png`));
    fs.rmSync(`${raster}.png`);
    const near = compareInk(native, web, 2);
    // The browser gives a page its size in whole points or so: a page of B5 comes out up to a
    // point (8 pixels at 600 dpi) larger than the paper; the sheet starts at the top left.
    check(Math.abs(web.width - native.width) <= 9 && Math.abs(web.height - native.height) <= 9,
          `${c.name}, page ${p}: ${web.width}x${web.height} pixels against the native ${native.width}x${native.height}`);
    check(near.overlap >= 0.85, `${c.name}, page ${p}: ink overlap ${near.overlap.toFixed(3)} (at least 0.85)`);
    check(near.strayA < 0.001 && near.strayB < 0.001,
          `${c.name}, page ${p}: ink more than 2 px from the other's: native ${(100 * near.strayA).toFixed(3)} %, ` +
          `web ${(100 * near.strayB).toFixed(3)} %`);
  }
  check(errors.length === 0, `${c.name}: no script error (${errors.join('; ')})`);
  const outside = requests.filter((u) => !u.startsWith(siteFolder) && !u.startsWith('data:'));
  check(outside.length === 0, `${c.name}: no request outside the site's folder (${outside.slice(0, 3).join(' ')})`);
  await context.close();
}

// The keyboard alone: Tab to the form selector and take it with the space bar, Tab on to a count
// button that shows only with the problem collection and press it with Enter, then page through
// the sheets with the arrow keys.
{
  const { context, page } = await openSite('?seed=21');
  const focusName = () => page.evaluate(() => {
    const e = document.activeElement;
    return e ? (e.getAttribute('aria-label') || e.textContent.trim()) : '';
  });
  const tabTo = async (name) => {
    for (let n = 0; n < 400; ++n) {
      await page.keyboard.press('Tab');
      if (await focusName() === name) return true;
    }
    return false;
  };
  check(await tabTo('問題集'), 'keyboard: Tab reaches 問題集');
  await page.keyboard.press('Space');
  check(await page.getByRole('button', { name: '問題集', exact: true }).getAttribute('aria-pressed') === 'true',
        'keyboard: the space bar selects 問題集, shown pressed');
  check(await page.getByRole('button', { name: '筆算', exact: true }).getAttribute('aria-pressed') === 'false',
        'keyboard: 筆算 is no longer pressed');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  const sheets = page.getByLabel('枚数');
  await sheets.focus();
  await page.keyboard.press('ArrowUp');
  check(await sheets.inputValue() === '2', 'keyboard: the arrow key raises 枚数 to 2');
  await page.locator('body').focus();
  check(await tabTo('□□.□ ÷ □ 20問'), 'keyboard: Tab reaches the collection-only count button □□.□ ÷ □ 20問');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.ready !== 'no', null, { timeout: 60000 });
  check(await page.evaluate(() => document.body.dataset.ready) === 'yes', 'keyboard: Enter on the count button draws the sheets');
  check(await page.locator('#page_number').textContent() === '1 / 2', 'keyboard: two sheets, the first shown');
  await page.locator('#preview').focus();
  await page.keyboard.press('ArrowRight');
  check(await page.locator('#page_number').textContent() === '2 / 2', 'keyboard: → shows the next sheet');
  await page.keyboard.press('PageUp');
  check(await page.locator('#page_number').textContent() === '1 / 2', 'keyboard: PageUp shows the previous one');
  await context.close();
}

// A refusal: an addition column sheet on landscape paper is refused with the window's message,
// nothing is drawn and the print dialog does not open.
{
  const { context, page } = await openSite('?seed=31');
  await page.getByRole('radio', { name: '横' }).check();
  const ready = await pressAndWait(page, '0.□ + 0.□ = 0.□ 10問');
  const alert = await page.getByRole('alert').textContent();
  check(ready !== 'yes', 'refusal: no sheets are drawn');
  check(alert.startsWith('たしざん・ひきざんの筆算と横書の用紙は、縦向きの用紙にしか印刷できません。') &&
        alert.includes('何も印刷しませんでした。'), `refusal: the window's message is shown (${alert})`);
  check(await page.evaluate(() => window.printCalls) === 0, 'refusal: the print dialog stays closed');
  await context.close();
}

// A long run: 30 sheets with their red copies print as 60 pages, each of the paper's size.
{
  const { context, page } = await openSite('?seed=51');
  await page.getByRole('checkbox', { name: '赤字の答え' }).check();
  await page.getByLabel('枚数').fill('30');
  const ready = await pressAndWait(page, '0.□ × 0.□（31）12問');
  const pdf = path.join(work, 'thirty.pdf');
  await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  check(ready === 'yes' && pdfPages(pdf) === 60 && /Page size:\s+594\.\d+ x 841\.\d+ pts/.test(info),
        `30 sheets and their red copies: ${pdfPages(pdf)} printed pages of A4 (${/Page size:.*$/m.exec(info)[0]})`);
  check(await page.locator('#page_number').textContent() === '1 / 60', 'the preview counts the 60 sheets');
  await context.close();
}

// A picture click makes the category's problems and says how many, without printing.
{
  const { context, page } = await openSite('?seed=61');
  await page.getByRole('button', { name: '□□.□ ÷ □', exact: true }).click();
  const status = await page.getByRole('status').textContent();
  const made = /^「□□\.□ ÷ □」の問題を (\d+) 問つくりました。$/.exec(status);
  check(made !== null && Number(made[1]) > 0, `picture click: the window's status line (${status})`);
  check(await page.evaluate(() => window.printCalls) === 0 && await page.locator('#preview').isHidden(),
        'picture click: nothing is laid out or printed');
  await context.close();
}

// Nothing kept: a press leaves no storage or cookie behind.
{
  const { context, page } = await openSite('?seed=41');
  await pressAndWait(page, '0.□ + 0.□ = 0.□ 10問');
  const stored = await page.evaluate(() => localStorage.length + sessionStorage.length + document.cookie.length);
  check(stored === 0, 'nothing stored: no local or session storage, no cookie');
  await context.close();
}

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
if (failures.length) {
  console.error(`${failures.length} checks failed`);
  process.exit(1);
}
