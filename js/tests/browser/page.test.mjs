// The page in a real browser: Debian's Chromium, driven by puppeteer-core
// through its executable path (nothing downloads a browser). A Shift_JIS
// file dropped on the page, converted to UTF-8 and back, each download read.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { buildDir } from '../support.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const fixture = readFileSync(join(here, 'fixture-sjis.txt'));
const downloads = join(buildDir, 'page-downloads');
export const screenshot = join(buildDir, 'page.png');

let server;
let browser;
let page;

before(async () => {
    const { default: puppeteer } = await import('puppeteer-core');
    server = spawn(process.execPath, [join(here, '../../web/serve.mjs'), join(buildDir, 'package'), '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const url = await new Promise((resolve, reject) => {
        server.stdout.on('data', (data) => {
            const found = /http:\S+/.exec(String(data));
            if (found) resolve(found[0]);
        });
        server.on('exit', (code) => reject(new Error(`the page's server exited with ${code}`)));
    });
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ['--no-sandbox', '--disable-gpu', '--lang=en-US'] });
    page = await browser.newPage();
    await page.setViewport({ width: 900, height: 900 });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    rmSync(downloads, { recursive: true, force: true });
    mkdirSync(downloads, { recursive: true });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 }).catch(() => {
        throw new Error(`the page did not start: ${errors.join('; ') || 'no error was reported'}`);
    });
});

after(async () => {
    await browser?.close();
    server?.kill();
});

// Drops a file made of `bytes` on the drop box, as a user's drag would.
async function drop(name, bytes) {
    await page.evaluate(
        (name, data) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([Uint8Array.from(data)], name));
            document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        },
        name,
        [...bytes],
    );
    await page.waitForFunction((name) => document.getElementById('status').textContent.includes(name), {}, name);
}

async function download(to, name) {
    await page.select('#to', to);
    await page.click('#download');
    const file = join(downloads, name);
    for (let waited = 0; !existsSync(file) && waited < 10000; waited += 50) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.ok(existsSync(file), `no download ${name} among ${readdirSync(downloads)}`);
    return readFileSync(file);
}

const text = async (id) => page.$eval(`#${id}`, (element) => element.textContent);

test('a dropped Shift_JIS file: detected, previewed, to UTF-8 and back', async () => {
    await drop('memo.txt', fixture);
    assert.equal(await text('detected'), 'shift_jis');
    assert.equal(await text('line-ends'), 'CR LF');
    assert.equal(await text('malformed'), 'none');
    const preview = await text('preview');
    assert.ok(preview.startsWith('日本語のテキストです。\r\n半角ｶﾀｶﾅとＮＥＣの①②、髙橋さん。'), preview);
    await page.screenshot({ path: screenshot });

    const utf8 = await download('utf-8', 'memo.utf-8.txt');
    assert.equal(utf8.toString('utf8'), preview);

    await drop('memo.utf-8.txt', utf8);
    assert.equal(await text('detected'), 'utf-8');
    const back = await download('shift_jis', 'memo.utf-8.shift_jis.txt');
    assert.equal(back.toString('hex'), fixture.toString('hex'));
});

test('line ends converted; a character the charset lacks is counted', async () => {
    await drop('mixed.txt', Buffer.from('a\r\nb😀\n', 'utf8'));
    assert.equal(await text('line-ends'), 'LF, CR LF');
    await page.select('#line-end', 'lf');
    const out = await download('euc-jp', 'mixed.euc-jp.txt');
    assert.equal(out.toString('hex'), Buffer.from('a\nb\xa2\xae\n', 'latin1').toString('hex'));
    assert.match(await text('result'), /1 characters have no form in euc-jp/);
});

test('a byte order mark is read past, not converted', async () => {
    await drop('bom.txt', Buffer.from('\ufeff日本\n', 'utf8'));
    assert.equal(await text('detected'), 'utf-8, with a byte order mark');
    const out = await download('shift_jis', 'bom.shift_jis.txt');
    assert.equal(out.toString('hex'), '93fa967b0a');
    assert.match(await text('result'), /Every character converted/);
});

test('a file that is not text says so in plain words', async () => {
    await drop('program.bin', Uint8Array.of(0x7f, 0x45, 0x4c, 0x46, 2, 1, 1, 0, 0, 0, 0, 0));
    assert.match(await text('status'), /does not look like text/);
    assert.equal(await page.$eval('#found', (element) => element.hidden), true);
});

test('the keyboard alone reaches every control and converts', async () => {
    await drop('memo.txt', fixture);
    await page.evaluate(() => document.activeElement?.blur());
    const reached = [];
    for (let i = 0; i < 10; i++) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement?.id));
    }
    for (const id of ['file', 'read-as', 'preview', 'to', 'line-end', 'unmappable', 'download']) assert.ok(reached.includes(id), `${id} not reached: ${reached}`);
    await page.focus('#download');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('result').textContent.startsWith('Saved'));
});
