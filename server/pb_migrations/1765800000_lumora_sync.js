/// <reference path="../pb_data/types.d.ts" />
// The three collections the app syncs, one row per learner and item, each
// readable and writable only by its own account. Numbers and booleans are never
// `required` (that would mean non-zero / true); `created`/`updated` are declared
// because base collections get none by themselves.

const ownRows = '@request.auth.id != "" && user = @request.auth.id';

function syncCollection(app, name, fields, indexes) {
  const users = app.findCollectionByNameOrId("users");
  const collection = new Collection({
    type: "base",
    name: name,
    listRule: ownRows,
    viewRule: ownRows,
    deleteRule: ownRows,
    createRule: '@request.auth.id != "" && @request.body.user = @request.auth.id',
    // A row can never be handed to another account.
    updateRule: ownRows + ' && (@request.body.user:isset = false || @request.body.user = @request.auth.id)',
    fields: [
      { name: "user", type: "relation", required: true, collectionId: users.id, cascadeDelete: true, maxSelect: 1 },
      ...fields,
      { name: "created", type: "autodate", onCreate: true, onUpdate: false },
      { name: "updated", type: "autodate", onCreate: true, onUpdate: true },
    ],
    indexes: indexes,
  });
  app.save(collection);
}

const text = (name) => ({ name: name, type: "text" });
const number = (name) => ({ name: name, type: "number" });

migrate((app) => {
  syncCollection(app, "item_progress", [
    text("pack_id"), text("item_type"), text("item_id"), text("status"),
    number("mastery_score"), number("recognition_score"), number("meaning_score"), number("listening_score"),
    number("spelling_score"), number("usage_score"), number("review_count"), number("correct_count"),
    number("wrong_count"), text("last_studied_at"), text("next_review_at"),
    { name: "is_favorite", type: "bool" },
  ], ["CREATE INDEX idx_item_progress_user ON item_progress (user)"]);

  syncCollection(app, "mistake_items", [
    text("pack_id"), text("item_type"), text("item_id"), text("mistake_type"), text("question"),
    text("user_answer"), text("correct_answer"), number("mistake_count"), text("last_mistake_at"),
    text("resolved_at"),
  ], ["CREATE INDEX idx_mistake_items_user ON mistake_items (user)"]);

  syncCollection(app, "study_sessions", [
    text("pack_id"), text("session_type"), text("started_at"), text("ended_at"), number("duration_seconds"),
    number("studied_words_count"), number("studied_phrases_count"), number("studied_sentences_count"),
    number("correct_count"), number("wrong_count"),
  ], ["CREATE INDEX idx_study_sessions_user ON study_sessions (user)"]);

  // Lets the app send many records in one request; it falls back to one request
  // per record on servers where this is off.
  const settings = app.settings();
  settings.batch.enabled = true;
  settings.batch.maxRequests = 1000;
  settings.batch.timeout = 30;
  app.save(settings);
}, (app) => {
  for (const name of ["study_sessions", "mistake_items", "item_progress"]) {
    app.delete(app.findCollectionByNameOrId(name));
  }
});
