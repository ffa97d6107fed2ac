// Which of the two builds of the module a platform loads: the one with
// WebAssembly SIMD where the engine validates it, the plain one elsewhere.

// The smallest module that uses a SIMD instruction (v128.const, drop).
const SIMD_PROBE = new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 23, 1, 21, 0, 253, 12, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 11,
]);

export const moduleFile = WebAssembly.validate(SIMD_PROBE) ? 'nelkaconv-simd.wasm' : 'nelkaconv.wasm';

export function start(instance) {
    instance.exports.__wasm_call_ctors?.();
    return instance;
}
