// What the package's tests share: the package as built (build/js/package),
// the native library's harness beside it, the benchmark's texts, and a
// seeded random source so that a failure repeats.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
export const buildDir = process.env.NELKACONV_JS_BUILD ?? join(root, 'build/js');
export const nk = await import(join(buildDir, 'package/dist/node.mjs'));

// The library's NelkaEncoding values, by the package's names.
export const encodings = nk.charsets();
export const valueOf = (name) => encodings.indexOf(name);
export const Options = { question: 1, stop: 2, jisX0212: 4, hankakuKana: 8 };

// Runs conversions through the native library, all in one process: each job
// is {from, to, options, input (bytes)}; gives each job's output and
// problems.
let batches = 0;
export function native(jobs) {
    const dir = join(buildDir, 'native-work', `${process.pid}-${batches++}`);
    mkdirSync(dir, { recursive: true });
    const lines = jobs.map((job, i) => {
        const input = join(dir, `${i}.in`);
        writeFileSync(input, job.input);
        return `${valueOf(job.from)} ${valueOf(job.to)} ${job.options ?? 0} ${input} ${join(dir, `${i}.out`)}`;
    });
    writeFileSync(join(dir, 'manifest'), lines.join('\n') + '\n');
    execFileSync(join(buildDir, 'native_transcode'), ['batch', join(dir, 'manifest')], { stdio: 'inherit' });
    const results = jobs.map((_, i) => {
        const [malformed, unmappable, firstMalformed, firstUnmappable] = readFileSync(join(dir, `${i}.out.problems`), 'latin1')
            .trim()
            .split(' ')
            .map(Number);
        return {
            output: new Uint8Array(readFileSync(join(dir, `${i}.out`))),
            problems: { malformed, unmappable, firstMalformed, firstUnmappable },
        };
    });
    rmSync(dir, { recursive: true });
    return results;
}

// The benchmark's texts in Shift_JIS, each cut to its first `size` bytes at
// a line end.
export function benchTexts(size = 1 << 18) {
    const dir = join(buildDir, 'texts');
    return ['Japanese', 'ASCII', 'kanji-dense', 'kana-heavy'].map((name) => {
        const whole = new Uint8Array(readFileSync(join(dir, `${name}.sjis`)));
        const end = whole.lastIndexOf(0x0a, size);
        return { name, sjis: whole.subarray(0, end < 0 ? whole.length : end + 1) };
    });
}

// xorshift32, seeded from NELKACONV_SEED or the clock; the seed is printed.
export function random(label) {
    let state = Number(process.env.NELKACONV_SEED ?? (Date.now() & 0x7fffffff)) || 1;
    console.log(`# ${label}: NELKACONV_SEED=${state}`);
    return (limit) => {
        state ^= state << 13;
        state ^= state >>> 17;
        state ^= state << 5;
        return (state >>> 0) % limit;
    };
}

export const hex = (bytes) => Buffer.from(bytes).toString('hex');
