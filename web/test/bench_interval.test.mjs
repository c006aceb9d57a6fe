// The web benchmark's interval and verdict (web/bench/interval.mjs) on fixed samples whose
// answers are worked out by hand; no browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { judge, meanInterval, ratioInterval, studentT95, untilKnown } from '../bench/interval.mjs';

const near = (a, b, within = 1e-9) => assert.ok(Math.abs(a - b) < within, `${a} against ${b}`);

test("Student's t as the printed table has it", () => {
  assert.equal(studentT95(1), 12.706);
  assert.equal(studentT95(4), 2.776);
  for (const [df, t] of [
    [11, 2.201],
    [15, 2.131],
    [20, 2.086],
    [30, 2.042],
    [60, 2.0],
    [120, 1.98],
  ])
    near(studentT95(df), t, 0.002);
});

test('the mean of 1 to 5: 3, within 2.776 times the standard error sqrt(0.5)', () => {
  const { estimate, low, high } = meanInterval([1, 2, 3, 4, 5]);
  assert.equal(estimate, 3);
  near(low, 3 - 2.776 * Math.sqrt(0.5));
  near(high, 3 + 2.776 * Math.sqrt(0.5));
});

test('ratios e^0.1 and e^0.3: around e^0.2, within exp(+-12.706 * 0.1)', () => {
  const { estimate, low, high, halfWidth } = ratioInterval([Math.exp(0.1), Math.exp(0.3)]);
  near(estimate, Math.exp(0.2));
  near(low, Math.exp(0.2 - 1.2706));
  near(high, Math.exp(0.2 + 1.2706));
  near(halfWidth, 1.2706);
  assert.equal(ratioInterval([1.02]).high, Infinity);
  assert.equal(ratioInterval([1.1, Infinity]).low, Infinity);
});

test('verdicts: met under the goal, missed over it, not decided across it', () => {
  assert.equal(judge({ low: 0.98, high: 1.05 }, 1.05), 'met');
  assert.equal(judge({ low: 1.01, high: 1.07 }, 1.05), 'not decided');
  assert.equal(judge({ low: 1.05, high: 1.07 }, 1.05), 'not decided');
  assert.equal(judge({ low: 1.06, high: 1.09 }, 1.05), 'missed');
});

test('runs until the interval is narrow enough, or the runs are used up', async () => {
  // Equal values: known after the least number of runs.
  assert.equal((await untilKnown(async () => 1.2, { least: 3 })).values.length, 3);
  // Values alternating 1 and 2 never narrow to 1 %: the most runs.
  const { values } = await untilKnown(async (k) => (k % 2 ? 2 : 1), {
    least: 3,
    most: 9,
    width: 0.01,
  });
  assert.equal(values.length, 9);
});
