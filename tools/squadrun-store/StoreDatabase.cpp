/*
 * Keeps the store's client, accounts, sessions, saves and files in one SQLite database behind a
 * single connection. Public methods take the mutex and then run Statement objects, which bind
 * values in order and throw on errors. The mutex is recursive because some methods call others
 * while holding it. AddAccount and AddSave change several rows, so each wraps its work in a
 * transaction and rolls back on an exception. Client and session tokens are stored only as hashes,
 * so a lost token can't be read back from here.
 */
#include "tools/squadrun-store/StoreDatabase.h"

#include <chrono>
#include <stdexcept>

#include <sqlite3.h>

#include "tools/squadrun-store/StoreCrypto.h"

namespace store_server {
namespace {

// Thirty days, or 2,592,000 seconds.
constexpr std::int64_t kSessionSeconds = 30 * 24 * 3600;

// Uses the system clock rather than a steady one, because expiry times are stored and must still
// mean the same after a restart.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Runs at every open, and IF NOT EXISTS leaves existing tables as they are, so a column added here
// does not reach a database that already exists. The CHECK on client allows a single row. In
// saves, `seq` grows with each insert and settles the order of saves with equal times. The foreign
// keys fix the order of work: an account before its files, a file before its save, and the reverse
// when deleting.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS client (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    client_id TEXT NOT NULL,
    token_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    object_id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL UNIQUE,
    salt TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    openid TEXT NOT NULL UNIQUE,
    unionid TEXT NOT NULL,
    avatar_file TEXT NOT NULL DEFAULT '',
    compliance_code INTEGER NOT NULL DEFAULT 500);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS files (
    id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    bytes BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS saves (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    object_id TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    name TEXT NOT NULL,
    summary TEXT NOT NULL,
    modified_at INTEGER NOT NULL,
    played_time INTEGER NOT NULL,
    file_id TEXT NOT NULL REFERENCES files(id));
CREATE TABLE IF NOT EXISTS objects (
    object_id TEXT PRIMARY KEY,
    class TEXT NOT NULL,
    item_id TEXT NOT NULL,
    UNIQUE (class, item_id));
)sql";

}  // namespace

// One prepared statement; values are bound, never spliced into the text.
class StoreDatabase::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // If this throws, the destructor does not run, but SQLite leaves the statement null on an
        // error, so nothing leaks.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("store database: ") + sqlite3_errmsg(db));
        }
    }
    // Finalizing also ends a query that was not read to its last row; until then it may hold a
    // read open on the database.
    ~Statement() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Fills the next "?" in the text, so calls must follow the order of the placeholders. SQLite
    // counts these from 1, which is why the counter goes up first. SQLITE_TRANSIENT makes SQLite
    // copy the value, so a temporary such as the result of RandomHex can be passed.
    Statement& Bind(std::string_view text) {
        Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(const std::string& bytes) {
        Check(sqlite3_bind_blob64(statement_, ++bound_, bytes.data(), bytes.size(),
                                  SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, ++bound_, value));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        // The work happens here and not when binding: an INSERT, UPDATE or DELETE without a Step
        // changes nothing. Such a statement returns false once it is done, and failures such as a
        // broken constraint throw.
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            throw std::runtime_error(std::string("store database: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    // Reads by byte length, so zero bytes inside a value survive and the same method serves both
    // text and blobs. A null pointer stands for NULL or an empty value, and both give an empty
    // string. Columns count from 0, unlike placeholders.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_blob(statement_, column);
        return text
                   ? std::string(static_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) {
            throw std::runtime_error(std::string("store database: ") + sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    // Number of values bound so far. It is not set back, so a Statement is made for one execution.
    int bound_ = 0;
};

StoreDatabase::StoreDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails; the message is read from it
        // before it is closed. The handle is null only when there was no memory for it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the store database " + file.string() + ": " + why);
    }
    // When another connection holds the lock, a statement waits up to 5000 milliseconds before it
    // fails.
    sqlite3_busy_timeout(db_, 5000);
    // Foreign keys are set per connection and must be switched on at each open. FULL makes a
    // commit wait until its data is synced to disk.
    Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    Execute(kSchema);
}

StoreDatabase::~StoreDatabase() {
    // SQLite refuses to close a connection with unfinished statements; the Statement objects here
    // are locals of the methods, so they are gone by now.
    sqlite3_close(db_);
}

// Runs one or more statements that need no values and whose rows are not wanted. The error text is
// allocated by SQLite, so it is copied before being freed.
void StoreDatabase::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("store database: " + why);
    }
}

// The token is returned only by the call that creates the client. Later calls find the row and
// return the id without a token, because only its hash was kept.
IssuedClient StoreDatabase::EnsureClient() {
    const Lock lock(mutex_);
    Statement existing(db_, "SELECT client_id FROM client WHERE id = 1");
    if (existing.Step()) {
        return {existing.Text(0), std::nullopt};
    }
    IssuedClient issued{RandomText(18, kLowerAlnum), RandomText(40, kAlnum)};
    Statement insert(db_, "INSERT INTO client (id, client_id, token_hash) VALUES (1, ?, ?)");
    insert.Bind(issued.clientId).Bind(Sha256Hex(*issued.clientToken)).Step();
    return issued;
}

bool StoreDatabase::CheckClient(std::string_view clientId, std::string_view clientToken) {
    const Lock lock(mutex_);
    Statement query(db_, "SELECT client_id, token_hash FROM client WHERE id = 1");
    if (!query.Step()) {
        return false;
    }
    // Both compared in full, so the time taken tells nothing about which one differs.
    const bool idMatches = SameSecret(query.Text(0), clientId);
    // The stored side is a hash, so the given token is hashed first; both are then 64 hex digits.
    const bool tokenMatches = SameSecret(query.Text(1), Sha256Hex(clientToken));
    return idMatches && tokenMatches;
}

// Takes no lock of its own. AddAccount and AddSave call it with the mutex held and a transaction
// open, so a file row disappears again if a later step fails. The account must already exist, as
// the row refers to it.
std::string StoreDatabase::AddFile(std::int64_t accountId, const std::string& bytes) {
    const std::string id = RandomHex(16);
    Statement insert(db_, "INSERT INTO files (id, account_id, bytes) VALUES (?, ?, ?)");
    insert.Bind(id).Bind(accountId).BindBlob(bytes).Step();
    return id;
}

// Returns false when the name is taken and throws on database errors. The lock is held from the
// name check to the commit, so no other thread can add the same name through this object in
// between.
bool StoreDatabase::AddAccount(const std::string& name, std::string_view password,
                               const std::string& avatarPng, int complianceCode) {
    const Lock lock(mutex_);
    if (FindAccount(name)) {
        return false;
    }
    // IMMEDIATE takes the write lock now instead of at the first write, so waiting for another
    // writer happens before any work is done.
    Execute("BEGIN IMMEDIATE");
    try {
        const std::string salt = RandomHex(16);
        Statement insert(db_,
                         "INSERT INTO accounts (object_id, name, salt, password_hash, openid, "
                         "unionid, compliance_code) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(RandomHex(12))
            .Bind(name)
            .Bind(salt)
            .Bind(PasswordHash(password, salt))
            .Bind(RandomHex(16))
            .Bind(RandomHex(16))
            .Bind(static_cast<std::int64_t>(complianceCode))
            .Step();
        // Must be read before AddFile, whose own insert would replace the last row id.
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        if (!avatarPng.empty()) {
            Statement avatar(db_, "UPDATE accounts SET avatar_file = ? WHERE id = ?");
            // The file row refers to the account, so the avatar can't be stored before the account
            // is inserted; the account is updated with the file's id afterwards.
            avatar.Bind(AddFile(id, avatarPng)).Bind(id).Step();
        }
        Execute("COMMIT");
    } catch (...) {
        // Removes the account and its avatar together, then passes the first error on to the
        // caller.
        Execute("ROLLBACK");
        throw;
    }
    return true;
}

bool StoreDatabase::SetComplianceCode(const std::string& name, int code) {
    const Lock lock(mutex_);
    Statement update(db_, "UPDATE accounts SET compliance_code = ? WHERE name = ?");
    update.Bind(static_cast<std::int64_t>(code)).Bind(name).Step();
    // Counts the rows matched, so setting the code an account already has still returns true.
    // False means that there is no such name.
    return sqlite3_changes(db_) > 0;
}

// `condition` becomes part of the SQL text, so it must be a fixed string with one "?", never
// outside input; `value` is bound to that placeholder. The callers already hold the mutex.
std::optional<Account> StoreDatabase::AccountWhere(const char* condition,
                                                   const std::string& value) {
    const std::string sql =
        std::string(
            "SELECT id, object_id, name, openid, unionid, avatar_file, compliance_code "
            "FROM accounts WHERE ") +
        condition;
    Statement query(db_, sql.c_str());
    query.Bind(value);
    if (!query.Step()) {
        return std::nullopt;
    }
    // The numbers follow the column order of the SELECT above, so the two must be changed
    // together.
    return Account{query.Int(0),
                   query.Text(1),
                   query.Text(2),
                   query.Text(3),
                   query.Text(4),
                   query.Text(5),
                   static_cast<int>(query.Int(6))};
}

// AddAccount calls this with the mutex already held, which works because the mutex is recursive.
std::optional<Account> StoreDatabase::FindAccount(const std::string& name) {
    const Lock lock(mutex_);
    return AccountWhere("name = ?", name);
}

// An unknown name and a wrong password both give an empty result, so the caller can't tell them
// apart.
std::optional<Account> StoreDatabase::CheckPassword(const std::string& name,
                                                    std::string_view password) {
    const Lock lock(mutex_);
    Statement query(db_, "SELECT salt, password_hash FROM accounts WHERE name = ?");
    query.Bind(name);
    if (!query.Step()) {
        PasswordHash(password, "no such account");  // the same work either way
        return std::nullopt;
    }
    // The given password is hashed with the account's own salt, then compared with the stored
    // hash.
    if (!SameSecret(PasswordHash(password, query.Text(0)), query.Text(1))) {
        return std::nullopt;
    }
    return AccountWhere("name = ?", name);
}

std::string StoreDatabase::OpenSession(const Account& account) {
    const Lock lock(mutex_);
    // 64 hex digits. The caller gets the only readable copy; the table below receives its hash.
    const std::string token = RandomHex(32);
    // Expired sessions are cleared out whenever a new one opens. Until then their rows may remain,
    // which is why SessionAccount checks the time as well. A session that expires at this very
    // second is kept here and still accepted there.
    Statement purge(db_, "DELETE FROM sessions WHERE expires_at < ?");
    purge.Bind(NowSeconds()).Step();
    Statement insert(db_,
                     "INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (?, ?, ?)");
    insert.Bind(Sha256Hex(token)).Bind(account.id).Bind(NowSeconds() + kSessionSeconds).Step();
    return token;
}

std::optional<Account> StoreDatabase::SessionAccount(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    const Lock lock(mutex_);
    Statement query(db_,
                    "SELECT account_id FROM sessions WHERE token_hash = ? AND expires_at >= ?");
    query.Bind(Sha256Hex(token)).Bind(NowSeconds());
    if (!query.Step()) {
        return std::nullopt;
    }
    // The id is passed as text because AccountWhere takes a string. The column is an INTEGER, so
    // SQLite turns the text into a number before comparing.
    return AccountWhere("id = ?", std::to_string(query.Int(0)));
}

// An unknown or already closed token deletes no row and is not an error.
void StoreDatabase::CloseSession(std::string_view token) {
    const Lock lock(mutex_);
    Statement remove(db_, "DELETE FROM sessions WHERE token_hash = ?");
    remove.Bind(Sha256Hex(token)).Step();
}

// Oldest first; saves with the same time come in the order they were added.
std::vector<SaveRecord> StoreDatabase::Saves(const Account& account) {
    const Lock lock(mutex_);
    Statement query(db_,
                    "SELECT object_id, name, summary, modified_at, played_time, file_id FROM saves "
                    "WHERE account_id = ? ORDER BY modified_at, seq");
    query.Bind(account.id);
    std::vector<SaveRecord> saves;
    while (query.Step()) {
        saves.push_back({query.Text(0), query.Text(1), query.Text(2), query.Int(3), query.Int(4),
                         query.Text(5)});
    }
    return saves;
}

// Any objectId and fileId in `save` are replaced with new ones, so the caller must go on with the
// returned record. The file, the save and the removal of older saves are committed together or not
// at all.
SaveRecord StoreDatabase::AddSave(const Account& account, const SaveRecord& save,
                                  const std::string& file) {
    const Lock lock(mutex_);
    SaveRecord stored = save;
    Execute("BEGIN IMMEDIATE");
    try {
        stored.objectId = RandomHex(12);
        // The file goes in first because the save row refers to it.
        stored.fileId = AddFile(account.id, file);
        Statement insert(db_,
                         "INSERT INTO saves (object_id, account_id, name, summary, modified_at, "
                         "played_time, file_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(stored.objectId)
            .Bind(account.id)
            .Bind(stored.name)
            .Bind(stored.summary)
            .Bind(stored.modifiedAt)
            .Bind(stored.playedTime)
            .Bind(stored.fileId)
            .Step();
        // Older saves beyond the limit go, with their files.
        Statement old(db_,
                      "SELECT object_id FROM saves WHERE account_id = ? ORDER BY modified_at "
                      "DESC, seq DESC LIMIT -1 OFFSET ?");
        // Sorted newest first, OFFSET skips the saves to keep and LIMIT -1 returns the rest
        // without a bound. If the limit were 3, saves from times 10, 20, 30 and 40 would keep 40,
        // 30 and 20 and list 10.
        old.Bind(account.id).Bind(static_cast<std::int64_t>(kMaxSavesPerAccount));
        std::vector<std::string> drop;
        // The ids are collected before anything is deleted, so the query does not read the table
        // while its rows are being removed.
        while (old.Step()) {
            drop.push_back(old.Text(0));
        }
        for (const std::string& id : drop) {
            // DeleteSave locks the recursive mutex again and starts no transaction, so its
            // deletions belong to the one open here.
            DeleteSave(account, id);
        }
        Execute("COMMIT");
    } catch (...) {
        Execute("ROLLBACK");
        throw;
    }
    return stored;
}

// Returns false when this account has no such save, including when the id belongs to another
// account.
bool StoreDatabase::DeleteSave(const Account& account, const std::string& objectId) {
    const Lock lock(mutex_);
    Statement find(db_, "SELECT file_id FROM saves WHERE account_id = ? AND object_id = ?");
    find.Bind(account.id).Bind(objectId);
    if (!find.Step()) {
        return false;
    }
    // Copied now, since the save row that names the file is deleted next.
    const std::string fileId = find.Text(0);
    Statement remove(db_, "DELETE FROM saves WHERE account_id = ? AND object_id = ?");
    remove.Bind(account.id).Bind(objectId).Step();
    // The file goes after the save, because the foreign key forbids deleting a file that a save
    // still refers to.
    Statement removeFile(db_, "DELETE FROM files WHERE id = ? AND account_id = ?");
    removeFile.Bind(fileId).Bind(account.id).Step();
    return true;
}

// The account is part of the condition, so another account's file gives the same empty result as
// an unknown id.
std::optional<std::string> StoreDatabase::File(const Account& account, const std::string& fileId) {
    const Lock lock(mutex_);
    Statement query(db_, "SELECT bytes FROM files WHERE id = ? AND account_id = ?");
    query.Bind(fileId).Bind(account.id);
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Text(0);
}

// Adding the same class and item again is ignored because of the UNIQUE pair, and the first row
// keeps its object id.
void StoreDatabase::AddObject(const std::string& className, const std::string& itemId) {
    const Lock lock(mutex_);
    Statement insert(db_,
                     "INSERT OR IGNORE INTO objects (object_id, class, item_id) VALUES (?, ?, ?)");
    insert.Bind(RandomHex(12)).Bind(className).Bind(itemId).Step();
}

bool StoreDatabase::RemoveObject(const std::string& className, const std::string& itemId) {
    const Lock lock(mutex_);
    Statement remove(db_, "DELETE FROM objects WHERE class = ? AND item_id = ?");
    remove.Bind(className).Bind(itemId).Step();
    // True when a row was there to delete.
    return sqlite3_changes(db_) > 0;
}

std::vector<ObjectRecord> StoreDatabase::Objects(const std::string& className) {
    const Lock lock(mutex_);
    // New rows get a higher rowid than those present, so objects come back in the order they were
    // added.
    Statement query(db_, "SELECT object_id, item_id FROM objects WHERE class = ? ORDER BY rowid");
    query.Bind(className);
    std::vector<ObjectRecord> objects;
    while (query.Step()) {
        objects.push_back({query.Text(0), query.Text(1)});
    }
    return objects;
}

}  // namespace store_server
