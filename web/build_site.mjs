// Writes the static site: index.html with the page's modules, its style and the built-in face
// inlined (a page opened from file:// may load neither module files nor fonts), the glyphs'
// outlines, the pictures of the glyphs that have none as data addresses (so that tinting them on
// a canvas leaves it readable), and the category pictures and the face's licence as files. Usage: node build_site.mjs ROOT SITE
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [root, site] = process.argv.slice(2);
if (!root || !site) {
  console.error('usage: node build_site.mjs ROOT SITE');
  process.exit(2);
}
const page = path.join(root, 'web', 'page');
const artwork = path.join(root, 'artwork');

// The face's ascent and descent in its own units, as Qt measures them: the OS/2 typographic
// values when the face asks for them, otherwise those of the horizontal header.
function faceMetrics(font) {
  const tables = {};
  const count = font.readUInt16BE(4);
  for (let i = 0; i < count; ++i) {
    const at = 12 + 16 * i;
    tables[font.toString('latin1', at, at + 4)] = font.readUInt32BE(at + 8);
  }
  const unitsPerEm = font.readUInt16BE(tables.head + 18);
  let ascent = font.readInt16BE(tables.hhea + 4);
  let descent = -font.readInt16BE(tables.hhea + 6);
  const os2 = tables['OS/2'];
  if (os2 !== undefined && (font.readUInt16BE(os2 + 62) & (1 << 7))) {
    ascent = font.readInt16BE(os2 + 68);
    descent = -font.readInt16BE(os2 + 70);
  }
  return { unitsPerEm, ascent, descent };
}

// Only the pictures of glyphs the face draws no outline for travel with the site.
const { glyphPaths } = await import(pathToFileURL(path.join(page, 'glyph_paths.js')).href);
const mime = { '.png': 'image/png', '.bmp': 'image/bmp' };
const pictures = {};
for (const file of fs.readdirSync(path.join(artwork, 'glyphs')).sort()) {
  const type = mime[path.extname(file)];
  if (!type || Object.hasOwn(glyphPaths, path.basename(file, path.extname(file)))) continue;
  const data = fs.readFileSync(path.join(artwork, 'glyphs', file)).toString('base64');
  pictures[path.basename(file, path.extname(file))] = `data:${type};base64,${data}`;
}

const faceFile = path.join(artwork, 'fonts', 'KleeOne-Regular-dotdrill.ttf');
const face = fs.readFileSync(faceFile);
const metrics = faceMetrics(face);
const family = 'dotdrill Klee One';

// The data module the page imports as ./site_data.js.
const data = `export const sitePictures = ${JSON.stringify(pictures)};\n` +
             `export const siteFace = ${JSON.stringify({ family, ...metrics })};\n`;

// The page's modules in the order they depend on one another; each one's imports name modules
// inlined before it, so they are dropped, and its exports become plain declarations.
const modules = ['site_data.js', 'glyph_paths.js', 'wording.js', 'replay.js', 'pictures.js', 'app.js'];
function inlined(name, text) {
  const body = text.replace(/^import\s[^;]*;\s*$/gm, '').replace(/^export\s+(?=(const|let|function|class|async)\b)/gm, '');
  if (/^\s*(import|export)\b/m.test(body)) throw new Error(`${name}: an import or export this build cannot inline`);
  return `// ---- ${name}\n${body}`;
}
const script = modules
  .map((name) => inlined(name, name === 'site_data.js' ? data : fs.readFileSync(path.join(page, name), 'utf8')))
  .join('\n');

const style = `@font-face { font-family: "${family}"; ` +
              `src: url(data:font/ttf;base64,${face.toString('base64')}) format("truetype"); }\n` +
              fs.readFileSync(path.join(page, 'style.css'), 'utf8');

const template = fs.readFileSync(path.join(page, 'index.html'), 'utf8');
if (!template.includes('/*STYLE*/') || !template.includes('/*SCRIPT*/')) throw new Error('index.html lacks its placeholders');
const html = template.replace('/*STYLE*/', () => style).replace('/*SCRIPT*/', () => script.replace(/<\/script/gi, '<\\/script'));

fs.mkdirSync(path.join(site, 'categories'), { recursive: true });
fs.mkdirSync(path.join(site, 'fonts'), { recursive: true });
for (const file of fs.readdirSync(path.join(artwork, 'categories')))
  if (file.endsWith('.png')) fs.copyFileSync(path.join(artwork, 'categories', file), path.join(site, 'categories', file));
fs.copyFileSync(path.join(artwork, 'fonts', 'OFL.txt'), path.join(site, 'fonts', 'OFL.txt'));
fs.copyFileSync(path.join(artwork, 'icons', 'dotdrill-256.png'), path.join(site, 'dotdrill.png'));
fs.writeFileSync(path.join(site, 'index.html'), html);
