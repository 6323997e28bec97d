// A dependency asked for by a tag, such as "latest", is resolved again by every `npm ci` and no
// longer matches the lock file once the registry publishes a newer version: the clients would
// stop installing on a checkout that did not change. Each such dependency must be pinned to the
// lock's version by an override in package.json. Names the ones that are not, and fails.
import { readFileSync } from 'node:fs';

const lock = JSON.parse(readFileSync(new URL('package-lock.json', import.meta.url)));
const manifest = JSON.parse(readFileSync(new URL('package.json', import.meta.url)));
// A range, a version or "*" is kept by the lock; anything else that names no place (a file, a
// git or web address, an alias) is a tag.
const tag = (spec) => /^[A-Za-z]/.test(spec) && !/^(npm|file|git|git\+\w+|https?|github):/.test(spec);
// The overrides of a package's dependencies, at any depth of package.json's overrides.
function pinned(overrides, name) {
  for (const [key, value] of Object.entries(overrides ?? {})) {
    if (key === name && typeof value === 'string' && !tag(value)) return true;
    if (typeof value === 'object' && (value['.'] && key === name || pinned(value, name))) return true;
  }
  return false;
}
const floating = [];
for (const [where, entry] of Object.entries(lock.packages)) {
  for (const field of ['dependencies', 'optionalDependencies']) {
    for (const [name, spec] of Object.entries(entry[field] ?? {})) {
      if (tag(spec) && !pinned(manifest.overrides, name)) {
        floating.push(`${name}@${spec} (asked for by ${where.replace(/^node_modules\//, '') || 'package.json'})`);
      }
    }
  }
}
if (floating.length) {
  console.error(`tests/web/lock_pins.mjs: dependencies asked for by a tag, not pinned by an ` +
    `override in tests/web/package.json: ${floating.join('; ')}`);
  process.exit(1);
}
