// How web_bench.mjs takes its figures in turns with their floors and prints them: medians with
// the smallest and largest run beside them, and the machine's load while they were taken.
import { readFileSync } from 'node:fs';

export const median = (v) => {
  const s = [...v].sort((a, b) => a - b), m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// The load average over the last minute, as /proc/loadavg gives it now.
export const load_now = () => Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);

// "median (smallest–largest)", each with `digits` decimals and the unit after the median.
export function spread(values, digits = 2, unit = '') {
  const f = (v) => v.toFixed(digits);
  return `${f(median(values))}${unit} (${f(Math.min(...values))}–${f(Math.max(...values))})`;
}

export const signed = (v, digits) => (v >= 0 ? '+' : '−') + Math.abs(v).toFixed(digits);

export function signed_spread(values, digits = 2, unit = '') {
  return `${signed(median(values), digits)}${unit} (${signed(Math.min(...values), digits)} to ` +
    `${signed(Math.max(...values), digits)})`;
}

// Runs the lesson's measurement and then each floor's, `rounds` times in turn, so that a change
// of the machine's load falls on both; each measurement gives an object of figures. Returns the
// figures of each side by name, as arrays over the rounds, and the load after each round.
export async function in_turns(rounds, sides) {
  const results = Object.fromEntries(Object.keys(sides).map((side) => [side, {}]));
  const loads = [];
  for (let i = 0; i < rounds; ++i) {
    for (const [side, measure] of Object.entries(sides)) {
      const figures = await measure(i);
      for (const [name, value] of Object.entries(figures))
        (results[side][name] ??= []).push(value);
    }
    loads.push(load_now());
  }
  return { ...results, loads };
}

// Each round's `a` against its `b`: ratios or differences, one a round.
export const ratios = (a, b) => a.map((v, i) => v / b[i]);
export const differences = (a, b) => a.map((v, i) => v - b[i]);

export const load_range = (loads) => `load ${spread(loads, 2)}`;

// The bounding box of rectangles [x, y, w, h]; null for none.
export function union(rects) {
  if (!rects.length) return null;
  const x0 = Math.min(...rects.map((r) => r[0])), y0 = Math.min(...rects.map((r) => r[1]));
  const x1 = Math.max(...rects.map((r) => r[0] + r[2])), y1 = Math.max(...rects.map((r) => r[1] + r[3]));
  return [x0, y0, x1 - x0, y1 - y0];
}

// "w × h px": the median width and height of the frames' unions, or "nothing" without frames.
export function union_size(unions) {
  const seen = unions.filter(Boolean);
  if (!seen.length) return 'nothing';
  return `${median(seen.map((u) => u[2])).toFixed(0)} × ${median(seen.map((u) => u[3])).toFixed(0)} px`;
}
