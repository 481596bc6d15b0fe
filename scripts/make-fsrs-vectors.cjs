#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the table of scheduler test vectors (tests/data/fsrs/vectors.tsv)
// from the reference implementation, ts-fsrs 5. Install it anywhere outside
// the source tree and point NODE_PATH at its node_modules:
//
//   npm install --prefix SOMEWHERE ts-fsrs@5
//   NODE_PATH=SOMEWHERE/node_modules node scripts/make-fsrs-vectors.cjs > tests/data/fsrs/vectors.tsv
//
// Each history is a run of reviews; each line is one review: the days since
// the one before (t, 0 on the same day), the grade, and the memory state
// after it. The histories come from a fixed seed, so the table is the same
// at every run.

'use strict';
const { FSRS, generatorParameters } = require('ts-fsrs');

const fsrs = new FSRS(generatorParameters({ enable_fuzz: false, enable_short_term: true }));

// a small fixed-seed generator (mulberry32), so that the table is reproducible
let seed = 20261231;
function random() {
    seed = (seed + 0x6d2b79f5) | 0;
    let x = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
}
const pick = (n) => Math.floor(random() * n);

function grade() {
    const r = random();
    if (r < 0.2) return 1;
    if (r < 0.3) return 2;
    if (r < 0.9) return 3;
    return 4;
}

// mostly near the interval, sometimes the same day, sometimes late or early
function elapsed(state) {
    const r = random();
    if (r < 0.2) return 0;
    if (r < 0.35) return 1 + pick(3);
    const interval = Math.max(1, Math.round(state.stability));
    if (r < 0.85) return Math.max(1, Math.round(interval * (0.5 + random())));
    return Math.max(1, Math.round(interval * (1 + 4 * random())));
}

const lines = ['# history\tt\tgrade\tstability\tdifficulty'];
for (let h = 0; h < 300; ++h) {
    let state = null;
    const reviews = 1 + pick(16);
    for (let i = 0; i < reviews; ++i) {
        const t = state ? elapsed(state) : 0;
        const g = grade();
        state = fsrs.next_state(state, t, g);
        lines.push([h, t, g, state.stability, state.difficulty].join('\t'));
    }
}
process.stdout.write(lines.join('\n') + '\n');
