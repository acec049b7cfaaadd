import { useEffect, useState } from 'react';
import { cleanSvg } from '../shared/safeMarkup';

interface Card {
  slug: string;
  cover: string;
  title: string;
  description: string;
}

/** The list under `key` of a site file; any failure, or a missing key, is an empty list. */
function useSiteList(path: string, key: string, coverKey: string): Card[] {
  const [cards, setCards] = useState<Card[]>([]);
  useEffect(() => {
    let live = true;
    fetch(path, { credentials: 'same-origin' })
      .then((res) => res.json())
      .then(async (body: unknown) => {
        const list = body && typeof body === 'object' ? (body as Record<string, unknown>)[key] : undefined;
        if (!Array.isArray(list)) return;
        const cards = await Promise.all(
          list
            .filter((c): c is Record<string, unknown> => !!c && typeof c === 'object' && typeof c.slug === 'string')
            .map(async (c) => ({
              slug: c.slug as string,
              cover: typeof c[coverKey] === 'string' ? await cleanSvg(c[coverKey] as string) : '',
              title: typeof c.title === 'string' ? c.title : '',
              description: typeof c.description === 'string' ? c.description : '',
            })),
        );
        if (live) setCards(cards);
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [path, key, coverKey]);
  return cards;
}

function CardRow({ cards, base, coverClass, more }: { cards: Card[]; base: string; coverClass: string; more: string }) {
  return (
    <div className="ld-cards">
      {cards.map((c) => (
        <a key={c.slug} className="ld-card" href={`${base}${encodeURIComponent(c.slug)}/`}>
          {/* Sanitised SVG: the server's markup never reaches the page with scripts or handlers. */}
          <div className={coverClass} dangerouslySetInnerHTML={{ __html: c.cover }} />
          <div className="ld-card-body">
            <h3>{c.title}</h3>
            <p>{c.description}</p>
            <span className="ld-card-more">{more}</span>
          </div>
        </a>
      ))}
    </div>
  );
}

export function FeaturedTemplates() {
  const cards = useSiteList('/templates/featured.json', 'templates', 'svg');
  if (cards.length === 0) return null;
  return (
    <section className="ld-section" id="templates">
      <div className="ld-eyebrow">Templates</div>
      <h2>Start from a reference design</h2>
      <p className="ld-sub">Architectures from checkout to consensus, laid out component by component. Open one, declare its flows, break it, make it yours.</p>
      <CardRow cards={cards} base="/templates/" coverClass="ld-tplcover" more="View template →" />
      <a className="ld-all" href="/templates/">
        All 50 templates →
      </a>
    </section>
  );
}

export function LatestPosts() {
  const cards = useSiteList('/blog/latest.json', 'posts', 'cover');
  if (cards.length === 0) return null;
  return (
    <section className="ld-section" id="blog">
      <div className="ld-eyebrow">From the blog</div>
      <h2>Notes on systems that keep their promises</h2>
      <CardRow cards={cards} base="/blog/" coverClass="ld-blogcover" more="Read →" />
      <a className="ld-all" href="/blog/">
        All posts →
      </a>
    </section>
  );
}
