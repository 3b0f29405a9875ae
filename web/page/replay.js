// Replays the recorded run the core hands over into one SVG per document, drawn as the native
// backend draws it: each handwritten glyph as the face's outlines on a white ground stretched into
// its rectangle (and a glyph the face has no outline for as its picture), lines with round caps
// in the pen's width, the sentence in the built-in face with its cell's top at the given point,
// and everything after a colour change in that ink (the glyph's ground staying white).

// The operation codes of the compact form (src/web/compact_canvas.h).
const DRAW = 0, PEN = 1, MOVE = 2, LINE = 3, FONT = 4, TEXT = 5, COLOR = 6;

function escapeXml(text) {
  return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

export function inkName(rgb) {
  return '#' + rgb.toString(16).padStart(6, '0');
}

// The pen, font and position carry from one document to the next, as on the native device; the
// ink starts black with every document. `documents` numbers the documents, so that each one's
// glyph symbols have names of their own in a page holding many.
export function newReplayState() {
  return { pen: 1, font: 0, x: 0, y: 0, documents: 0 };
}

// A glyph's symbol: its box as the view box, stretched into whatever rectangle uses it, the white
// ground over the whole box and the ink in the using element's colour.
function glyphSymbol(id, glyph) {
  const ink = glyph.pieces.map(([rule, d]) => `<path fill-rule="${rule}" d="${d}"/>`).join('');
  const ring = glyph.ring
    ? `<circle cx="${glyph.ring[0]}" cy="${glyph.ring[1]}" r="${glyph.ring[2]}" fill="none" stroke="currentColor" ` +
      `stroke-width="${glyph.ring[3]}"/>`
    : '';
  return `<symbol id="${id}" viewBox="0 0 ${glyph.w} ${glyph.h}" preserveAspectRatio="none">` +
         `<rect width="${glyph.w}" height="${glyph.h}" fill="#fff"/><g fill="currentColor">${ink}</g>${ring}</symbol>`;
}

// The SVG markup of one document laid out on `page.width` x `page.height` device pixels, on a
// paper with `margin` device pixels of white around that area on each side.
// `art.glyph(number)` gives a glyph's outlines (glyph_paths.js) or nothing when it is drawn as a
// picture; `art.pictureUrl(number, ink)` gives the address of a picture (tinted for an ink other
// than black); `art.face` is {family, unitsPerEm, ascent, descent} with the face's em, ascent and
// descent in its own units.
export function documentSvg(doc, page, art, state = newReplayState(), margin = 0) {
  const calls = doc.calls;
  const parts = [];
  const symbols = new Map();  // picture number -> its symbol's id in this document
  const prefix = `d${state.documents++}g`;
  let ink = 0;
  const inkText = () => inkName(ink);
  for (let i = 0; i < calls.length; ) {
    switch (calls[i]) {
      case DRAW: {
        const [picture, left, top, right, bottom] = calls.slice(i + 1, i + 6);
        const glyph = art.glyph ? art.glyph(picture) : undefined;
        if (glyph) {
          if (!symbols.has(picture)) symbols.set(picture, glyphSymbol(`${prefix}${picture}`, glyph));
          parts.push(`<use href="#${prefix}${picture}" x="${left}" y="${top}" width="${right - left}" ` +
                     `height="${bottom - top}" color="${inkText()}"/>`);
          i += 6;
          break;
        }
        parts.push(`<image href="${art.pictureUrl(picture, ink)}" x="${left}" y="${top}" width="${right - left}" ` +
                   `height="${bottom - top}" preserveAspectRatio="none"/>`);
        i += 6;
        break;
      }
      case PEN:
        state.pen = calls[i + 1];
        i += 2;
        break;
      case MOVE:
        state.x = calls[i + 1];
        state.y = calls[i + 2];
        i += 3;
        break;
      case LINE: {
        const x = calls[i + 1], y = calls[i + 2];
        // A pen of width 0 draws one device pixel wide, as the native pen does.
        const width = Math.max(1, state.pen);
        parts.push(`<line x1="${state.x}" y1="${state.y}" x2="${x}" y2="${y}" stroke="${inkText()}" ` +
                   `stroke-width="${width}" stroke-linecap="round"/>`);
        state.x = x;
        state.y = y;
        i += 3;
        break;
      }
      case FONT:
        state.font = calls[i + 1];
        i += 2;
        break;
      case TEXT: {
        const x = calls[i + 1], y = calls[i + 2], text = doc.texts[calls[i + 3]];
        parts.push(textCell(x, y, text, state.font, art.face, inkText()));
        i += 4;
        break;
      }
      case COLOR:
        ink = calls[i + 1];
        i += 2;
        break;
      default:
        throw new Error(`unknown drawing call ${calls[i]} at ${i}`);
    }
  }
  const width = page.width + 2 * margin, height = page.height + 2 * margin;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" ` +
         `width="${width}" height="${height}"><defs>${[...symbols.values()].join('')}</defs>` +
         `<rect width="${width}" height="${height}" fill="#fff"/>` +
         `<g transform="translate(${margin} ${margin})">` + parts.join('') + '</g></svg>';
}

// A text cell `height` pixels tall with its top at y: the face is sized so that its ascent and
// descent together fill the cell, and the baseline lies the ascent below the top. The text stands
// on the white ground of its own cell (class "cell": its width is known once the text is laid out).
// A height of 0 or less is the default size of 12 points at 600 device pixels per inch.
function textCell(x, y, text, height, face, ink) {
  const cell = height > 0 ? height : 100;
  const size = cell * face.unitsPerEm / (face.ascent + face.descent);
  const baseline = y + cell * face.ascent / (face.ascent + face.descent);
  return `<rect class="cell" x="${x}" y="${y}" width="0" height="${cell}" fill="#fff"/>` +
         `<text x="${x}" y="${baseline.toFixed(2)}" font-family="${face.family}" font-size="${size.toFixed(3)}" ` +
         `fill="${ink}" xml:space="preserve">${escapeXml(text)}</text>`;
}

// Gives each text's white cell the width the browser laid the text out in; `svg` is in the page.
export function fitTextCells(svg) {
  for (const rect of svg.querySelectorAll('rect.cell')) {
    const text = rect.nextElementSibling;
    if (text && text.getComputedTextLength) rect.setAttribute('width', text.getComputedTextLength().toFixed(2));
  }
}
