import { describe, expect, it } from 'vitest';
import { artPrefix, convertPackSvg, prefixStyleSheet } from './packSvg';
import { standInSvg, STAND_INS } from './packStandIns';

const VENDOR = `<?xml version="1.0" encoding="UTF-8"?>
<!-- exported by a drawing tool -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 80 80" onload="alert(1)">
  <title>Queue</title>
  <defs>
    <linearGradient id="grad"><stop offset="0" stop-color="#B0084D"/></linearGradient>
    <style><![CDATA[
      .bg { fill: url(#grad); }
      .fg, .bg .fg { stroke: #fff; background: url(https://evil.example/x.png); }
      path { fill: red; }
      @import url(https://evil.example/a.css);
    ]]></style>
  </defs>
  <script>alert(2)</script>
  <rect class="bg big" width="80" height="80" onclick="steal()"/>
  <use xlink:href="#grad"/>
  <use href="https://evil.example/sprite.svg#x"/>
  <image href="https://evil.example/tracker.png" width="1" height="1"/>
  <path class="fg" d="M10 10h60" style="fill:url(#grad);filter:url(https://evil.example/f)" mask="url(#m)"/>
  <foreignObject><div>hi</div></foreignObject>
  <a href="javascript:alert(3)"><circle r="3"/></a>
</svg>`;

describe('convertPackSvg', () => {
  const out = convertPackSvg(VENDOR, 'aws.sqs', '0 0 64 64');

  it('scales the artwork into the target view box', () => {
    expect(out.startsWith('<g transform="scale(0.8)">')).toBe(true);
    expect(convertPackSvg('<svg viewBox="0 0 20 10"><path d="M0 0"/></svg>', 'oci.lb', '0 0 40 40')).toBe(
      '<g transform="translate(0 10) scale(2)"><path d="M0 0"/></g>',
    );
    expect(convertPackSvg('<svg width="24" height="24"><path d="M0 0"/></svg>', 'gcp.gke', '0 0 24 24')).toBe('<path d="M0 0"/>');
  });

  it('prefixes ids, id references and classes with the icon key', () => {
    expect(out).toContain('id="aws_sqs_grad"');
    expect(out).toContain('class="aws_sqs_bg aws_sqs_big"');
    expect(out).toContain('href="#aws_sqs_grad"');
    expect(out).toContain('style="fill:url(#aws_sqs_grad)"');
    expect(out).toContain('mask="url(#aws_sqs_m)"');
    expect(out).toContain('.aws_sqs_bg{fill: url(#aws_sqs_grad)}');
    expect(out).toContain('.aws_sqs_fg,.aws_sqs_bg .aws_sqs_fg{stroke: #fff}');
  });

  it('strips scripts, event attributes, external references and rules that reach outside the icon', () => {
    for (const bad of ['<script', 'alert', 'onclick', 'onload', 'evil.example', 'javascript:', '<foreignObject', '<image', '<title', 'path {', '@import', 'xmlns']) {
      expect(out, bad).not.toContain(bad);
    }
  });

  it.each([
    ['not svg', '<html><body/></html>', /not an SVG document/],
    ['unclosed', '<svg viewBox="0 0 1 1"><g>', /unclosed/],
    ['mismatched', '<svg viewBox="0 0 1 1"><g></svg>', /mismatched/],
    ['bad box', '<svg viewBox="0 0 0 1"/>', /bad viewBox/],
  ])('refuses %s input', (_name, source, message) => {
    expect(() => convertPackSvg(source, 'aws.x', '0 0 24 24')).toThrow(message);
  });
});

describe('prefixStyleSheet', () => {
  it.each([
    ['.a{fill:#fff}', '.p_a{fill:#fff}'],
    ['.a.b, #c .d{opacity:.5}', '.p_a.p_b,#p_c .p_d{opacity:.5}'],
    ['svg .a{fill:red}', ''],
    ['*{fill:red}', ''],
    ['.a > .b{fill:red}', ''],
    ['.a{}', ''],
  ])('%j → %j', (css, expected) => {
    expect(prefixStyleSheet(css, 'p_')).toBe(expected);
  });
});

describe('stand-in artwork', () => {
  it('draws inside the exact view box it is given', () => {
    const svg = standInSvg('oci.apigw', '0 0 42 43.08');
    expect(svg).toContain('viewBox="0 0 42 43.08"');
    expect(svg).toContain('width="42" height="43.08"');
    expect(convertPackSvg(svg, 'oci.apigw', '0 0 42 43.08').startsWith('<rect')).toBe(true);
  });

  it('has a style for every pack icon key it is asked about, and no prefix clash between vendors', () => {
    expect(Object.keys(STAND_INS)).toHaveLength(54);
    expect(artPrefix('aws.ec2')).toBe('aws_ec2_');
    expect(() => standInSvg('aws.nope', '0 0 64 64')).toThrow(/no stand-in/);
  });
});
