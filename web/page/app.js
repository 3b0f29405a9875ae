// The page: the category table as the window shows it, the side panel's choices, and a count
// button's press laid out by the core, replayed into the sheets and handed to the browser's
// print dialog. The body's data-ready turns "yes" once the sheets of a press are drawn.
import { siteFace } from './site_data.js';
import { seedLine, sheetsLine } from './wording.js';
import { documentSvg, fitTextCells, newReplayState } from './replay.js';
import { createPictureStore } from './pictures.js';

const $ = (id) => document.getElementById(id);

// The row headings' pictures and the order the window lays the rows out in.
const headingImage = { addition: 28, subtraction: 29, mixed: 30, multiplication: 41, division: 44 };
const rowOrder = ['addition', 'mixed', 'subtraction', 'multiplication', 'division'];
// The papers' sizes in millimetres, portrait, for the printed page.
const paperMillimetres = { A4: [210, 297], B5: [182, 257], B4: [257, 364], A3: [297, 420], letter: [215.9, 279.4] };

// The core's functions; each returns a text it allocated.
function coreCaller(module) {
  const call = (name, argument) => {
    const pointer = argument === undefined
      ? module.ccall(name, 'number', [], [])
      : module.ccall(name, 'number', ['string'], [argument]);
    if (!pointer) throw new Error('the core has no memory left');
    const text = module.UTF8ToString(pointer);
    module.ccall('dotdrill_free', null, ['number'], [pointer]);
    return text;
  };
  return {
    table: () => JSON.parse(call('dotdrill_categories')),
    run: (request) => JSON.parse(call('dotdrill_run', request)),
    problems: (request) => JSON.parse(call('dotdrill_problems', request)),
  };
}

// A seed the address fixes (?seed=N), or none.
function seedFromAddress() {
  const text = new URLSearchParams(location.search).get('seed');
  return text !== null && /^\d{1,19}$/.test(text) && BigInt(text) <= 2n ** 63n - 1n ? text : null;
}

// A fresh seed from the browser's random source, 0 to 2^63 - 1.
function freshSeed() {
  const words = new Uint32Array(2);
  crypto.getRandomValues(words);
  return ((BigInt(words[0] & 0x7fffffff) << 32n) | BigInt(words[1])).toString();
}

function chosenForm() {
  return document.querySelector('.form[aria-pressed="true"]').dataset.form;
}

// The request text of a press of `count` on `category`, from the panel's choices.
function requestOf(category, count, seed) {
  const pairs = [
    ['category', category.number], ['count', count], ['form', chosenForm()],
    ['answers', +$('answers_on_sheet').checked], ['answer_sheet', +$('separate_answer_sheet').checked],
    ['red_answers', +$('red_answers').checked], ['header', $('full_header').checked ? 'full' : 'name'],
    ['sheets', sheetsChosen()], ['seed', seed], ['paper', $('paper').value],
    ['landscape', +(document.querySelector('input[name="orientation"]:checked').value === 'landscape')],
  ];
  // 途中の式 only while 赤字の答え is on, and only when checked, so other requests stay as they were.
  if ($('red_answers').checked && $('working').checked) pairs.push(['working', 1]);
  for (const box of document.querySelectorAll('#limits input[data-limit]'))
    if (box.checked) pairs.push(['limit', box.dataset.limit]);
  return pairs.map(([k, v]) => `${k}=${v}`).join('&');
}

function sheetsChosen() {
  const n = Math.trunc(Number($('sheets').value));
  const sheets = Number.isFinite(n) ? Math.min(999, Math.max(0, n)) : 1;
  $('sheets').value = sheets;
  return sheets;
}

// The accessible name of a count button: what the picture shows and the count; where two
// categories show the same, the category's number tells them apart.
function countButtonName(category, shared, count) {
  const shows = category.label;
  return shared.has(shows) ? `${shows}（${category.number}）${count}問` : `${shows} ${count}問`;
}

function buildCategories(categories, press, makeProblems) {
  const counted = new Map();
  for (const c of categories) counted.set(c.label, (counted.get(c.label) || 0) + 1);
  const shared = new Set([...counted].filter(([, n]) => n > 1).map(([s]) => s));
  const area = $('categories');
  for (const row of rowOrder) {
    const heading = document.createElement('div');
    heading.className = 'row-heading';
    const headingPicture = document.createElement('img');
    headingPicture.src = `categories/image${headingImage[row]}.png`;
    headingPicture.alt = categories.find((c) => c.row === row)?.heading ?? row;
    heading.append(headingPicture);
    const cells = document.createElement('div');
    cells.className = 'row-cells';
    for (const category of categories.filter((c) => c.row === row)) {
      const cell = document.createElement('div');
      cell.className = 'cell';
      // The picture makes the category's problems without printing, as in the window.
      const picture = document.createElement('button');
      picture.type = 'button';
      picture.className = 'picture';
      picture.title = `${category.label}：クリックすると問題をつくります（印刷はしません）`;
      picture.setAttribute('aria-label', category.label);
      const art = document.createElement('img');
      art.src = `categories/image${category.number}.png`;
      art.alt = '';
      picture.append(art);
      picture.addEventListener('click', () => makeProblems(category));
      const counts = document.createElement('div');
      counts.className = category.navy ? 'counts navy' : 'counts';
      for (const b of category.buttons) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = String(b.count);
        button.title = `1枚に${b.count}問で印刷します`;
        button.setAttribute('aria-label', countButtonName(category, shared, b.count));
        button.dataset.category = category.number;
        button.dataset.count = b.count;
        if (b.collectionOnly) {
          button.classList.add('collection-only');
          button.hidden = true;
        }
        button.addEventListener('click', () => press(category, b.count));
        counts.append(button);
      }
      cell.append(picture, counts);
      cells.append(cell);
    }
    area.append(heading, cells);
  }
}

function bindForms() {
  for (const button of document.querySelectorAll('.form')) {
    button.addEventListener('click', () => {
      for (const other of document.querySelectorAll('.form')) other.setAttribute('aria-pressed', String(other === button));
      const collection = button.dataset.form === 'collection';
      for (const only of document.querySelectorAll('.collection-only')) only.hidden = !collection;
    });
  }
}

// The sheets of an accepted run, one SVG each, with the preview on the first.
function showSheets(result, pictures) {
  const view = $('sheets-view');
  view.replaceChildren();
  const state = newReplayState();
  const art = { glyph: pictures.glyph, pictureUrl: pictures.url, face: siteFace };
  const margin = result.margin ?? 0;
  const widthIn = `${(result.page.width + 2 * margin) / result.dpi}in`;
  const heightIn = `${(result.page.height + 2 * margin) / result.dpi}in`;
  const markup = result.docs.map((doc) => documentSvg(doc, result.page, art, state, margin));
  const holder = document.createElement('div');
  holder.innerHTML = markup.join('');
  for (const svg of [...holder.children]) {
    svg.classList.add('sheet');
    svg.style.setProperty('--print-width', widthIn);
    svg.style.setProperty('--print-height', heightIn);
    view.append(svg);
  }
  for (const svg of view.children) fitTextCells(svg);
  const [w, h] = paperMillimetres[$('paper').value] ?? paperMillimetres.A4;
  const landscape = result.page.width > result.page.height;
  $('page-size').textContent = `@page { size: ${landscape ? h : w}mm ${landscape ? w : h}mm; margin: 0 }`;
  $('preview').hidden = false;
  showPage(0);
  $('preview').scrollIntoView({ block: 'start' });
}

let currentPage = 0;
function showPage(index) {
  const sheets = $('sheets-view').children;
  if (sheets.length === 0) return;
  currentPage = Math.min(sheets.length - 1, Math.max(0, index));
  for (let i = 0; i < sheets.length; ++i) sheets[i].classList.toggle('current', i === currentPage);
  $('page_number').textContent = `${currentPage + 1} / ${sheets.length}`;
  $('previous_page').disabled = currentPage === 0;
  $('next_page').disabled = currentPage === sheets.length - 1;
}

function bindPaging() {
  $('previous_page').addEventListener('click', () => showPage(currentPage - 1));
  $('next_page').addEventListener('click', () => showPage(currentPage + 1));
  $('print_again').addEventListener('click', () => window.print());
  $('preview').addEventListener('keydown', (event) => {
    if (event.key === 'PageUp' || event.key === 'ArrowLeft') showPage(currentPage - 1);
    else if (event.key === 'PageDown' || event.key === 'ArrowRight') showPage(currentPage + 1);
    else return;
    event.preventDefault();
  });
}

function tell(message) {
  $('message').textContent = message ?? '';
}

async function start() {
  // The face first, so that the sentence is measured for its white ground in the face it is drawn in.
  await document.fonts.load(`100px "${siteFace.family}"`, '名前');
  const module = createDotdrill();
  const core = coreCaller(await (module.ready ?? module));
  const { categories, pictures: pictureNames, start: startText } = core.table();
  const pictures = createPictureStore(pictureNames);
  const fixedSeed = seedFromAddress();
  let busy = false;
  const press = async (category, count) => {
    if (busy) return;  // a press while another one is being drawn is not taken
    busy = true;
    document.body.dataset.ready = 'no';
    try {
      tell('');
      const seed = fixedSeed ?? freshSeed();
      $('seed-line').textContent = seedLine(seed);
      const result = core.run(requestOf(category, count, seed));
      if (!result.ok) throw new Error(result.error);
      if (result.message) {  // a refusal, or no sheets: the window's words
        const { text, detail } = result.message;
        tell(detail ? `${text}\n${detail}` : text);
        $('status').textContent = text.split('\n')[0];
        return;
      }
      await pictures.prepare(result.docs);
      showSheets(result, pictures);
      await document.fonts.ready;
      $('status').textContent = sheetsLine(result.documents);
      document.body.dataset.ready = 'yes';
      window.print();
    } catch (error) {
      tell(`印刷できませんでした。\n${error.message}`);
    } finally {
      busy = false;
      if (document.body.dataset.ready !== 'yes') document.body.dataset.ready = 'done';
    }
  };
  const makeProblems = (category) => {
    if (busy) return;
    const seed = fixedSeed ?? freshSeed();
    const result = core.problems(requestOf(category, category.buttons[0].count, seed));
    $('status').textContent = result.ok ? result.status : result.error;
  };
  buildCategories(categories, press, makeProblems);
  // 途中の式 is offered while 赤字の答え is checked.
  $('red_answers').addEventListener('change', () => { $('working').disabled = !$('red_answers').checked; });
  bindForms();
  bindPaging();
  $('status').textContent = startText;
}

start().catch((error) => tell(`ページを開けませんでした。\n${error.message}`));
