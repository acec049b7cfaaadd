// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { makeDoc, node } from '../store/testDoc';
import { useDoc } from '../store/useDoc';
import { DecisionsSection } from './DecisionsSection';

const TEXT = 'e.g. Kafka over SQS: need replay + ordering per key. Rejected SQS FIFO (throughput cap).';
const type = (placeholder: string, value: string) => fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
const decisions = () => Object.values(useDoc.getState().doc.decisions ?? {});

beforeEach(() => {
  useDoc.getState().replaceDoc(
    makeDoc({
      nodes: { n1: node(0, 0), n2: node(200, 0) },
      decisions: {
        d1: { target: 'n1', kind: 'node', text: 'Postgres over Mongo', author: 'ana', date: '2024-05-01', link: 'https://rfc.example/12' },
        d2: { target: 'n2', kind: 'node', text: 'elsewhere', date: '2024-05-02' },
        d3: { target: 'n1', kind: 'node', text: 'no shell links', date: '2024-05-03', link: 'javascript:alert(1)' },
      },
    }),
  );
});
afterEach(cleanup);

describe('DecisionsSection', () => {
  it('lists the element\'s decisions in order, linking only web addresses without a referrer', () => {
    render(<DecisionsSection kind="node" id="n1" />);
    const rows = [...document.querySelectorAll('.decision')];
    expect(rows.map((r) => r.querySelector('.decision-meta')!.textContent)).toEqual(['ana · 2024-05-01 · context ↗', '2024-05-03']);
    const link = rows[0].querySelector('a')!;
    expect([link.getAttribute('href'), link.target, link.rel]).toEqual(['https://rfc.example/12', '_blank', 'noopener noreferrer']);
    expect(rows[1].querySelector('a')).toBeNull();
  });

  it('records a decision through the store, and Cancel keeps the draft for the next opening', () => {
    render(<DecisionsSection kind="node" id="n2" />);
    fireEvent.click(screen.getByText('＋ Record a decision'));
    expect(document.activeElement).toBe(screen.getByPlaceholderText(TEXT));
    expect(screen.getByText('Add decision')).toHaveProperty('disabled', true);
    type(TEXT, '  Kafka for replay  ');
    type('who decided (optional)', ' ');
    fireEvent.click(screen.getByText('Cancel'));
    fireEvent.click(screen.getByText('＋ Record a decision'));
    expect((screen.getByPlaceholderText(TEXT) as HTMLTextAreaElement).value).toBe('  Kafka for replay  ');
    type('link to RFC / thread (optional)', 'https://t.example/9');
    fireEvent.click(screen.getByText('Add decision'));

    const added = decisions().at(-1)!;
    expect(added).toMatchObject({ target: 'n2', kind: 'node', text: 'Kafka for replay', link: 'https://t.example/9' });
    expect(added).not.toHaveProperty('author');
    expect(screen.queryByPlaceholderText(TEXT)).toBeNull();
    fireEvent.click(screen.getByText('＋ Record a decision'));
    expect((screen.getByPlaceholderText(TEXT) as HTMLTextAreaElement).value).toBe('');
  });

  it('removes a decision with ×, and shows the hint once none is left', () => {
    render(<DecisionsSection kind="node" id="n2" />);
    expect(screen.queryByText(/^the most expensive knowledge/)).toBeNull();
    fireEvent.click(screen.getByTitle('remove decision'));
    expect(decisions().map((d) => d.text)).toEqual(['Postgres over Mongo', 'no shell links']);
    expect(useDoc.getState().past).toHaveLength(1);
    expect(screen.getByText('the most expensive knowledge is the why that walked out the door. one line is enough.')).toBeTruthy();
  });
});
