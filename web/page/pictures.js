// The handwritten glyphs by the core's picture numbers: drawn from the face's outlines
// (glyph_paths.js) where the face has them, otherwise as pictures, with their tinted copies: a picture drawn in
// an ink other than black has its dark strokes in that ink and its white ground kept white (each
// channel goes from the ink to white as the picture's grey goes from black to white, which is
// the canvas's "screen" blend of the picture with the ink). A tinted copy is made once per
// picture and ink, at the picture's own size, before a run is drawn.
import { glyphPaths } from './glyph_paths.js';
import { sitePictures } from './site_data.js';
import { inkName } from './replay.js';

export function createPictureStore(pictureNames, sources = sitePictures, outlines = glyphPaths) {
  const glyph = (picture) => outlines[pictureNames[picture]];
  const tinted = new Map();  // "picture:ink" -> data address
  const url = (picture, ink) => {
    if (ink === 0) return sources[pictureNames[picture]];
    const made = tinted.get(`${picture}:${ink}`);
    if (!made) throw new Error(`picture ${pictureNames[picture]} was not tinted ${inkName(ink)}`);
    return made;
  };
  // Tints every picture a run draws in colour.
  const prepare = async (docs) => {
    const wanted = new Set();
    for (const doc of docs) {
      const calls = doc.calls;
      let ink = 0;
      for (let i = 0; i < calls.length; ) {
        const op = calls[i];
        if (op === 0 && ink !== 0 && !glyph(calls[i + 1])) wanted.add(`${calls[i + 1]}:${ink}`);
        if (op === 6) ink = calls[i + 1];
        i += [6, 2, 3, 3, 2, 4, 2][op];
      }
    }
    for (const key of wanted) {
      if (tinted.has(key)) continue;
      const [picture, ink] = key.split(':').map(Number);
      tinted.set(key, await tint(sources[pictureNames[picture]], ink));
    }
  };
  return { glyph, url, prepare };
}

async function tint(source, ink) {
  const image = new Image();
  image.src = source;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const g = canvas.getContext('2d');
  g.drawImage(image, 0, 0);
  g.globalCompositeOperation = 'screen';
  g.fillStyle = inkName(ink);
  g.fillRect(0, 0, canvas.width, canvas.height);
  return canvas.toDataURL('image/png');
}
