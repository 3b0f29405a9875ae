// The web build's core under node, as the page calls it: the category table, a press's outcome
// and recorded run, and a press's trace.
import { createRequire } from 'node:module';
import path from 'node:path';

export function loadCore(site) {
  const require = createRequire(import.meta.url);
  const created = require(path.resolve(site, 'dotdrill.js'))();
  const call = (name, argument) => {
    const pointer = argument === undefined
      ? created.ccall(name, 'number', [], [])
      : created.ccall(name, 'number', ['string'], [argument]);
    if (!pointer) throw new Error(`${name}: the core has no memory left`);
    const text = created.UTF8ToString(pointer);
    created.ccall('dotdrill_free', null, ['number'], [pointer]);
    return text;
  };
  return {
    table: () => JSON.parse(call('dotdrill_categories')),
    run: (request) => JSON.parse(call('dotdrill_run', request)),
    trace: (request) => call('dotdrill_trace', request),
  };
}
