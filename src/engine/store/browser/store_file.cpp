// The store in the page's local storage. Every entry is an item of its own, named after
// the store and the key; names and values are escaped to plain ASCII, so any bytes (an
// embedded NUL too) come back exactly as written.
#include "engine/store/store_file.hpp"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/storage_text.hpp"

namespace {

// The JavaScript is kept as written: clang-format would take it for C++.
// clang-format off

// Local storage can be missing or refused (a private window, a blocked site): the store
// then stays in memory.
EM_JS(int, bonerun_storage_usable, (), {
    try {
        const probe = "bonerun-storage-probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Every item whose name starts with `prefix`, as "name\tvalue\n" lines (names and values
// the store wrote hold neither); the caller frees the text.
EM_JS(char*, bonerun_storage_items, (const char* prefix), {
    const start = UTF8ToString(prefix);
    let text = "";
    const storage = window.localStorage;
    for (let i = 0; i < storage.length; ++i) {
        const name = storage.key(i);
        if (name === null || !name.startsWith(start)) continue;
        const value = storage.getItem(name);
        // Not one the store wrote: no line of the list may be split by it.
        if (value === null) continue;
        const line = name + "\t" + value;
        if (line.split("\t").length != 2 || line.includes("\n")) continue;
        text += line + "\n";
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The item's value, or null; the caller frees it.
EM_JS(char*, bonerun_storage_get, (const char* name), {
    const value = window.localStorage.getItem(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

// 1 when saved; 0 when the browser refused it (its quota is used up).
EM_JS(int, bonerun_storage_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, bonerun_storage_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});

// clang-format on

// Text made by JavaScript, owned until it goes out of scope.
struct JsText {
    explicit JsText(char* text) : text(text) {}
    ~JsText() { std::free(text); }
    JsText(const JsText&) = delete;
    JsText& operator=(const JsText&) = delete;
    char* text;
};

}  // namespace

namespace eng {

struct StoreFile::Backend {
    std::string prefix;   // every entry's item name starts with it
    std::string journal;  // a transaction being saved
    bool inTransaction = false;
    std::vector<std::pair<std::string, std::string>> pending;  // item names and values

    std::string itemName(std::string_view key) const { return prefix + storage::escape(key); }
    // Applies a transaction left half-saved by a page that closed meanwhile.
    void finishJournal();
    // Every entry under the prefix; counts what the store could not have written.
    StoredEntries readEntries(int& skipped) const;
};

void StoreFile::Backend::finishJournal() {
    JsText saved(bonerun_storage_get(journal.c_str()));
    if (!saved.text) return;
    std::vector<std::pair<std::string, std::string>> writes;
    if (!storage::parseLines(saved.text, writes)) {
        // Kept for a look; it cannot be applied, and the entries stay as they were.
        logWarning("store: the unfinished transaction in '" + journal +
                   "' is not one this store wrote; it is left as it is");
        return;
    }
    for (const auto& [name, value] : writes)
        bonerun_storage_set(name.c_str(), value.c_str());
    bonerun_storage_remove(journal.c_str());
    logInfo("store: finished a transaction the page had not saved to the end");
}

StoredEntries StoreFile::Backend::readEntries(int& skipped) const {
    StoredEntries entries;
    JsText listed(bonerun_storage_items(prefix.c_str()));
    std::vector<std::pair<std::string, std::string>> items;
    storage::parseLines(listed.text ? listed.text : "", items);
    skipped = 0;
    for (const auto& [name, value] : items) {
        if (name.compare(0, prefix.size(), prefix) != 0) {
            ++skipped;
            continue;
        }
        std::optional<std::string> key =
            storage::unescape(std::string_view(name).substr(prefix.size()));
        std::optional<StoredValue> stored = storage::decodeValue(value);
        if (key && stored)
            entries.emplace(std::move(*key), std::move(*stored));
        else
            ++skipped;
    }
    return entries;
}

StoreFile::StoreFile() : backend_(std::make_unique<Backend>()) {}

StoreFile::~StoreFile() = default;

StoreFile::Opened StoreFile::open(const std::string& path) {
    if (!bonerun_storage_usable())
        return {nullptr, Problem::Unavailable, "this browser gives the page no local storage", {}};
    std::unique_ptr<StoreFile> file(new StoreFile);
    Backend& b = *file->backend_;
    // The store's name is escaped too, so no store's items fall under another's prefix.
    b.prefix = storage::escape(path) + "/";
    b.journal = storage::escape(path) + "#transaction";
    b.finishJournal();
    Opened result;
    int skipped = 0;
    result.entries = b.readEntries(skipped);
    if (skipped > 0)
        logWarning("store: ignored " + std::to_string(skipped) + " items under '" + b.prefix +
                   "' that are neither a 32-bit integer nor a string");
    result.file = std::move(file);
    return result;
}

bool StoreFile::write(std::string_view key, const StoredValue& value) {
    Backend& b = *backend_;
    std::string name = b.itemName(key);
    std::string text = storage::encodeValue(value);
    if (b.inTransaction) {
        b.pending.emplace_back(std::move(name), std::move(text));
        return true;
    }
    if (bonerun_storage_set(name.c_str(), text.c_str())) return true;
    error_ = "the browser's storage refused it (its quota may be used up)";
    return false;
}

bool StoreFile::begin() {
    backend_->inTransaction = true;
    backend_->pending.clear();
    return true;
}

bool StoreFile::commit() {
    Backend& b = *backend_;
    b.inTransaction = false;
    std::vector<std::pair<std::string, std::string>> writes = std::exchange(b.pending, {});
    if (writes.empty()) return true;
    // The whole transaction is one item first: setting an item is all or nothing, so a
    // page closed from here on keeps every write (the next open applies them).
    if (!bonerun_storage_set(b.journal.c_str(), storage::joinLines(writes).c_str())) {
        error_ = "the browser's storage refused the transaction (its quota may be used up)";
        return false;
    }
    bool saved = true;
    for (const auto& [name, value] : writes)
        saved = bonerun_storage_set(name.c_str(), value.c_str()) && saved;
    if (!saved) {
        // Left in place: the next open tries the writes again.
        error_ = "the browser's storage refused part of the transaction; it is kept to retry";
        return false;
    }
    bonerun_storage_remove(b.journal.c_str());
    return true;
}

bool StoreFile::checkpoint() {
    return true;  // every write is in the storage already
}

void StoreFile::skipCheckpointOnClose() {}

}  // namespace eng
