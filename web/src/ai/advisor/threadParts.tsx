import { useState } from 'react';

// The pieces a card's thread and the discussion share.

export function Thinking() {
  return <div className="adv-thinking">✦ thinking…</div>;
}

export function Message({ who, text }: { who: 'you' | 'ai'; text: string }) {
  return (
    <>
      <div className="adv-msg-who">{who === 'you' ? 'you' : '✦ advisor'}</div>
      <div className="adv-msg-text">{text}</div>
    </>
  );
}

/** A text field with its send button; Enter sends, and a sent text is trimmed and the field emptied. */
export function SendRow({ placeholder, label, awaited, onSend }: {
  placeholder: string;
  label: string;
  awaited: boolean;
  onSend: (text: string) => void;
}) {
  const [text, setText] = useState('');
  const blank = text.trim() === '';
  const send = () => {
    if (blank || awaited) return;
    onSend(text.trim());
    setText('');
  };
  return (
    <div className="adv-reply">
      <input
        className="adv-input"
        placeholder={placeholder}
        value={text}
        disabled={awaited}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing) send();
        }}
      />
      <button type="button" className="btn btn-mini" disabled={awaited || blank} onClick={send}>
        {label}
      </button>
    </div>
  );
}
