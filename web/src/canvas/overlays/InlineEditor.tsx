import { useLayoutEffect, useRef, useState } from 'react';
import { useDoc } from '../../store/useDoc';
import { useUi, type EditingTarget } from '../../store/useUi';
import { commitEdit, editorRecord, inlineEditorWidth, type EditorRecord } from './editorRecord';

/**
 * The text field over the item being edited; shows only while that item exists. It reads the view and
 * the document only while a field is open: a re-render on every pan frame would be an urgent update,
 * which throws away the mounting of the canvas's next cull window each time it is under way.
 */
export function InlineEditor() {
  const target = useUi((s) => s.editing);
  const view = useUi((s) => (s.editing ? s.view : null));
  const doc = useDoc((s) => (target ? s.doc : null));
  if (!target || !view || !doc) return null;
  const rec = editorRecord(doc, target, view);
  if (!rec) return null;
  return <EditorField key={`${target.kind}:${target.id}`} target={target} rec={rec} z={view.z} />;
}

function lineCount(t: string): number {
  return t.split('\n').length;
}

function EditorField({ target, rec, z }: { target: EditingTarget; rec: EditorRecord; z: number }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const [value, setValue] = useState(rec.text);
  const [typed, setTyped] = useState(false);
  // Escape unmounts the field, whose blur must then not commit.
  const finished = useRef(false);

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.focus();
    el.select();
  }, []);

  const finish = (commit: boolean, text: string) => {
    if (finished.current) return;
    finished.current = true;
    const store = useDoc.getState();
    if (commit) commitEdit(store.doc, target, text, store);
    else if (target.kind === 'text') {
      const t = store.doc.texts?.[target.id];
      if (t && t.text.trim() === '') store.setText(target.id, '');
    }
    useUi.getState().setEditing(null);
  };

  const minRows = target.kind === 'text' && !typed ? 2 : 1;
  const rows = Math.min(6, Math.max(minRows, lineCount(value)));
  const width = typed ? inlineEditorWidth(value, z) : rec.width;
  const cls = 'rename-input rename-textarea' + (rec.centred ? ' rename-centered' : '');

  return (
    <textarea
      ref={ref}
      className={cls}
      value={value}
      rows={rows}
      wrap="off"
      spellCheck={false}
      placeholder={target.kind === 'text' ? 'write a note…' : 'label…'}
      style={{
        left: rec.centred ? rec.left - width / 2 : rec.left,
        top: rec.top,
        width,
        fontSize: Math.max(11, 13 * z),
      }}
      onChange={(e) => {
        setValue(e.target.value);
        setTyped(true);
      }}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) {
          e.preventDefault();
          e.currentTarget.blur();
        } else if (e.key === 'Escape') {
          e.preventDefault();
          finish(false, value);
        }
      }}
      onBlur={(e) => finish(true, e.currentTarget.value)}
      onPointerDown={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
    />
  );
}
