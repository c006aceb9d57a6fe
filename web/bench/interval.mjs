// The 95 % interval of a figure from paired runs and its verdict against a goal, as the
// desktop benchmark takes it (bench/interval.h): a ratio's interval is that of the mean of the
// runs' log ratios (Student's t, n - 1 degrees of freedom) taken back by exp, around the
// geometric mean of the ratios; a value in units of its own (milliseconds) is judged the same
// way on its log, as it too is a time that the machine scales.

const T95 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228];

// Student's t for a two-sided 95 % interval: the table up to 10 degrees of freedom, then the
// Cornish-Fisher series in 1/df.
export function studentT95(df) {
  if (df < 1) return Infinity;
  if (df <= 10) return T95[df - 1];
  const z = 1.959964;
  const z3 = z ** 3;
  const z5 = z ** 5;
  const z7 = z ** 7;
  return (
    z +
    (z3 + z) / (4 * df) +
    (5 * z5 + 16 * z3 + 3 * z) / (96 * df ** 2) +
    (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * df ** 3)
  );
}

// { estimate, low, high, halfWidth } of the mean of `values`.
export function meanInterval(values) {
  const n = values.length;
  const mean = values.reduce((sum, v) => sum + v, 0) / n;
  if (n < 2) return { estimate: mean, low: -Infinity, high: Infinity, halfWidth: Infinity };
  const variance = values.reduce((sum, v) => sum + (v - mean) ** 2, 0) / (n - 1);
  const half = studentT95(n - 1) * Math.sqrt(variance / n);
  return { estimate: mean, low: mean - half, high: mean + half, halfWidth: half };
}

// The same for positive ratios or times, on their logs: halfWidth is then relative.
export function ratioInterval(values) {
  if (values.some((v) => !Number.isFinite(v)))
    return { estimate: Infinity, low: Infinity, high: Infinity, halfWidth: 0 };
  const l = meanInterval(values.map(Math.log));
  return {
    estimate: Math.exp(l.estimate),
    low: Math.exp(l.low),
    high: Math.exp(l.high),
    halfWidth: l.halfWidth,
  };
}

// 'met' when the whole interval lies at or under the goal, 'missed' when it lies over it.
export function judge({ low, high }, goal) {
  if (high <= goal) return 'met';
  if (low > goal) return 'missed';
  return 'not decided';
}

// Runs `round` (an async function giving one value: a ratio of paired interleaved runs, or a
// time) until the interval's relative half width is at most `width`, at least `least` and at
// most `most` times, and none begun after `seconds`. Gives the values and their interval.
export async function untilKnown(
  round,
  { width = 0.015, least = 5, most = 40, seconds = 60 } = {},
) {
  const values = [];
  const start = Date.now();
  for (;;) {
    values.push(await round(values.length));
    const interval = ratioInterval(values);
    if (
      values.length >= most ||
      (values.length >= least && interval.halfWidth <= width) ||
      (Date.now() - start) / 1000 >= seconds
    ) {
      return { values, interval };
    }
  }
}
