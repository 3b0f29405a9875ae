// Ink masks of page images and their comparison: a PNG page of the native build and a PGM page
// that pdftoppm made of the browser's PDF, each turned into a mask of its dark pixels.
import fs from 'node:fs';
import zlib from 'node:zlib';

// A pixel is ink when its grey (luminance of a colour page) is below this.
const kInkBelow = 160;

// {width, height, ink: Uint8Array of 0/1} of an 8-bit grey, grey+alpha, RGB or RGBA PNG without
// interlacing, as the native backend writes its pages.
export function pngInk(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, type = 0, depth = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at), kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9];
      if (depth !== 8 || body[12] !== 0) throw new Error(`${file}: only 8-bit pages without interlacing are read`);
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const channels = { 0: 1, 4: 2, 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`${file}: PNG colour type ${type} is not read`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const line = new Uint8Array(stride), previous = new Uint8Array(stride);
  const ink = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (source[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = x * channels;
      const grey = channels >= 3 ? 0.299 * line[o] + 0.587 * line[o + 1] + 0.114 * line[o + 2] : line[o];
      ink[y * width + x] = grey < kInkBelow ? 1 : 0;
    }
    previous.set(line);
  }
  return { width, height, ink };
}

// The same of a binary PGM (P5, 8-bit), as `pdftoppm -gray` writes it.
export function pgmInk(file) {
  const data = fs.readFileSync(file);
  const header = [];
  let at = 0;
  while (header.length < 4) {
    while (/\s/.test(String.fromCharCode(data[at]))) ++at;
    if (data[at] === 0x23) { while (data[at] !== 0x0a) ++at; continue; }
    let token = '';
    while (!/\s/.test(String.fromCharCode(data[at]))) token += String.fromCharCode(data[at++]);
    header.push(token);
  }
  ++at;
  if (header[0] !== 'P5' || header[3] !== '255') throw new Error(`${file}: not an 8-bit binary PGM`);
  const width = Number(header[1]), height = Number(header[2]);
  const ink = new Uint8Array(width * height);
  for (let i = 0; i < ink.length; ++i) ink[i] = data[at + i] < kInkBelow ? 1 : 0;
  return { width, height, ink };
}

// Every pixel within `radius` of an ink pixel (a square neighbourhood), over width x height.
function grown(page, width, height, radius) {
  const across = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    let last = -Infinity;
    const row = y * page.width;
    // Forward and back passes: the distance to the nearest ink along the row.
    const near = new Int32Array(width).fill(1 << 30);
    for (let x = 0; x < width; ++x) {
      if (page.ink[row + x]) last = x;
      near[x] = x - last;
    }
    last = Infinity;
    for (let x = width - 1; x >= 0; --x) {
      if (page.ink[row + x]) last = x;
      if (Math.min(near[x], last - x) <= radius) across[y * width + x] = 1;
    }
  }
  const out = new Uint8Array(width * height);
  for (let x = 0; x < width; ++x) {
    let last = -Infinity;
    const near = new Int32Array(height);
    for (let y = 0; y < height; ++y) {
      if (across[y * width + x]) last = y;
      near[y] = y - last;
    }
    last = Infinity;
    for (let y = height - 1; y >= 0; --y) {
      if (across[y * width + x]) last = y;
      if (Math.min(near[y], last - y) <= radius) out[y * width + x] = 1;
    }
  }
  return out;
}

// How two pages' ink agrees, over the area both cover: `overlap` is the shared ink over all ink
// (1 for the same ink); `strayA` and `strayB` are the shares of each page's ink farther than
// `radius` pixels from any ink of the other, and `inkA`, `inkB` the ink pixels of each.
export function compareInk(a, b, radius) {
  const width = Math.min(a.width, b.width), height = Math.min(a.height, b.height);
  let both = 0, either = 0, inkA = 0, inkB = 0, strayA = 0, strayB = 0;
  const nearA = grown(a, width, height, radius), nearB = grown(b, width, height, radius);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const pa = a.ink[y * a.width + x], pb = b.ink[y * b.width + x];
      both += pa & pb;
      either += pa | pb;
      inkA += pa;
      inkB += pb;
      if (pa && !nearB[y * width + x]) ++strayA;
      if (pb && !nearA[y * width + x]) ++strayB;
    }
  }
  return { overlap: either ? both / either : 1, inkA, inkB, strayA: inkA ? strayA / inkA : 0, strayB: inkB ? strayB / inkB : 0 };
}
