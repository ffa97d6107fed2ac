// The package in a page, without a bundler: the module fetched from beside
// this file before the first export is used (top-level await).
import { bind } from './api.mjs';

const url = new URL('nelkaconv.wasm', import.meta.url);
const { instance } = await WebAssembly.instantiateStreaming(fetch(url), {}).catch(async () =>
    WebAssembly.instantiate(await (await fetch(url)).arrayBuffer(), {}),
);
const api = bind(instance, {});

export const {
    charsets,
    charsetExists,
    canonicalName,
    decode,
    encode,
    convert,
    detect,
    Decoder,
    Encoder,
    Transcoder,
    DecoderStream,
    EncoderStream,
} = api;
