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

// Every pixel within `radius` of an ink pixel (a square neighbourhood), over width x height: the
// distance to the nearest ink along each row, then along each column of that.
function grown(page, width, height, radius) {
  const far = 1 << 30;  // farther than any page is wide (Int32Array keeps no Infinity)
  const within = (ink, stride, count, lines, step, out, outStride, outStep) => {
    const near = new Int32Array(count);
    for (let l = 0; l < lines; ++l) {
      let last = -far;
      for (let i = 0; i < count; ++i) {
        if (ink[l * stride + i * step]) last = i;
        near[i] = i - last;
      }
      last = 2 * far;
      for (let i = count - 1; i >= 0; --i) {
        if (ink[l * stride + i * step]) last = i;
        if (Math.min(near[i], last - i) <= radius) out[l * outStride + i * outStep] = 1;
      }
    }
  };
  const across = new Uint8Array(width * height);
  within(page.ink, page.width, width, height, 1, across, width, 1);
  const out = new Uint8Array(width * height);
  within(across, 1, height, width, width, out, 1, width);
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
