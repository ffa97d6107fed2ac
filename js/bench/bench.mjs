// The package against iconv-lite, encoding-japanese and Node's own
// TextDecoder/TextEncoder, on the benchmark's texts, side by side in one run:
// MB/s of input (10^6 bytes: the encoded text for decoding, its UTF-8 for
// encoding) and the ratio to the fastest peer.
// node bench.mjs BUILD_DIR (the package and texts as js/test.sh makes them)
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { join, resolve } from 'node:path';

const buildDir = resolve(process.argv[2]);
const nk = await import(pathToFileURL(join(buildDir, 'package/dist/node.mjs')));
const require = createRequire(import.meta.url);
const iconv = require('iconv-lite');
const Encoding = require('encoding-japanese');

const texts = ['Japanese', 'ASCII', 'kanji-dense', 'kana-heavy'].map((name) => {
    const sjis = new Uint8Array(readFileSync(join(buildDir, 'texts', `${name}.sjis`)));
    return { name, string: nk.decode(sjis, 'shift_jis') };
});

// Seconds per run: the best of several rounds of at least 0.2 s each.
function time(run) {
    run();
    let best = Infinity;
    for (let round = 0; round < 5; round++) {
        let runs = 0;
        const start = process.hrtime.bigint();
        let elapsed = 0;
        do {
            run();
            runs++;
            elapsed = Number(process.hrtime.bigint() - start) / 1e9;
        } while (elapsed < 0.2);
        best = Math.min(best, elapsed / runs);
    }
    return best;
}

const jaNames = { shift_jis: 'SJIS', 'euc-jp': 'EUCJP', 'iso-2022-jp': 'JIS', 'utf-8': 'UTF8' };
const decoders = (charset) => ({
    nelkaconv: (bytes) => nk.decode(bytes, charset),
    'iconv-lite': charset === 'iso-2022-jp' ? null : (bytes) => iconv.decode(bytes, charset),
    'encoding-japanese': (bytes) => Encoding.convert(bytes, { to: 'UNICODE', from: jaNames[charset], type: 'string' }),
    TextDecoder: ((decoder) => (bytes) => decoder.decode(bytes))(new TextDecoder(charset)),
});
const encoders = (charset) => ({
    nelkaconv: (string) => nk.encode(string, charset),
    'iconv-lite': charset === 'iso-2022-jp' ? null : (string) => iconv.encode(string, charset),
    'encoding-japanese': (string) => Encoding.convert(Encoding.stringToCode(string), { to: jaNames[charset], from: 'UNICODE', type: 'arraybuffer' }),
    TextEncoder: charset === 'utf-8' ? ((encoder) => (string) => encoder.encode(string))(new TextEncoder()) : null,
});

const rows = [];
for (const text of texts) {
    for (const charset of ['shift_jis', 'euc-jp', 'iso-2022-jp', 'utf-8']) {
        const bytes = nk.encode(text.string, charset);
        for (const [direction, peers, input, megabytes] of [
            ['decode', decoders(charset), bytes, bytes.length / 1e6],
            ['encode', encoders(charset), text.string, Buffer.byteLength(text.string) / 1e6],
        ]) {
            const speeds = {};
            for (const [name, run] of Object.entries(peers)) if (run) speeds[name] = megabytes / time(() => run(input));
            const fastestPeer = Math.max(...Object.entries(speeds).filter(([name]) => name !== 'nelkaconv').map(([, speed]) => speed));
            rows.push({ text: text.name, direction, charset, speeds, ratio: speeds.nelkaconv / fastestPeer });
        }
    }
}

const peers = ['nelkaconv', 'iconv-lite', 'encoding-japanese', 'TextDecoder', 'TextEncoder'];
const cell = (speed) => (speed === undefined ? '' : speed.toFixed(0));
const lines = [
    `| text | direction | charset | ${peers.join(' | ')} | nelkaconv / fastest peer |`,
    `|${' --- |'.repeat(peers.length + 4)}`,
    ...rows.map((row) => `| ${row.text} | ${row.direction} | ${row.charset} | ${peers.map((peer) => cell(row.speeds[peer])).join(' | ')} | ${row.ratio.toFixed(2)} |`),
];
const table = `MB/s of input, Node ${process.version}\n\n${lines.join('\n')}\n`;
writeFileSync(join(buildDir, 'bench.md'), table);
console.log(table);
