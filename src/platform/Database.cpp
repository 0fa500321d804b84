/*
 * Wraps an SQLite connection built with SQLCipher in three owning types. Database holds the handle
 * and checks the key as it opens. Transaction scopes a unit of work as a top-level transaction or,
 * when one is already open, as a numbered savepoint. Statement owns one prepared statement and
 * reads its rows. Every failure becomes a DatabaseError carrying SQLite's message and, where one
 * was taken, its result code. Statements keep the raw connection pointer, and sqlite3_close_v2 in
 * the destructor keeps the connection alive until they are finalised.
 */
#include "platform/Database.h"

#include "platform/Folders.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

namespace orvo {

namespace {

// Waits up to 3 seconds for another connection's lock before a statement fails as busy.
constexpr int kBusyTimeoutMs = 3000;

QString lastError(sqlite3* db)
{
    // A null handle means sqlite3_open_v2 could not even allocate the connection.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

}  // namespace

DatabaseError::DatabaseError(const QString& message, int code)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

bool DatabaseError::refusedData() const
{
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, masks
    // to 19, which is SQLITE_CONSTRAINT.
    const int primary = m_code & 0xFF;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG;
}

bool DatabaseError::keyRefused() const
{
    return (m_code & 0xFF) == SQLITE_NOTADB;
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3* db, QString path)
    : m_db(db)
    , m_path(std::move(path))
{
}

Database::~Database()
{
    // Closing a null handle does nothing.
    sqlite3_close_v2(m_db);
}

sqlite3* Database::openHandle(const QString& path, int flags, const QString& password)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before the close, because the handle is freed even when the open
        // failed.
        const QString reason = lastError(db);
        sqlite3_close_v2(db);
        throw DatabaseError(reason);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // With an empty password the file is opened unencrypted. When a key is given, it must be set
    // before the first read.
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(db, key.constData(), key.size());
        if (rc != SQLITE_OK) {
            const QString reason = lastError(db);
            sqlite3_close_v2(db);
            throw DatabaseError(reason);
        }
    }
    // The key is only tried on the first read: do one now, so that a wrong key
    // or a file that is no database fails here and not in the first list load.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = lastError(db);
        const int code = sqlite3_extended_errcode(db);
        sqlite3_close_v2(db);
        throw DatabaseError(reason, code);
    }
    return db;
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw DatabaseError(QStringLiteral("The database file %1 is a folder, not a database file.").arg(path));
    // A pipe or a device would block the open or be read as no database at all.
    if (file.exists() && !file.isFile())
        throw DatabaseError(QStringLiteral("The database file %1 is not a regular file.").arg(path));
    // Reaching this check means nothing exists at the path. Without SQLITE_OPEN_CREATE the open
    // would not create the file anyway.
    if (!file.isFile())
        throw DatabaseError(QStringLiteral("The database file %1 does not exist.").arg(path));
    sqlite3* db = openHandle(path, SQLITE_OPEN_READWRITE, password);
    return std::unique_ptr<Database>(new Database(db, path));
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& password, const QStringList& schema)
{
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("The database file %1 already exists.").arg(path));
    // The file is made here, readable by its owner alone, before anything goes
    // into it; SQLite gives its journals the same mode.
    QString error;
    if (!CreatePrivateFile(path, &error))
        throw DatabaseError(error);
    // On failure the result is reset, closing the handle, before the file is removed, so a
    // half-built schema does not stay on disk.
    std::unique_ptr<Database> result;
    try {
        sqlite3* db = openHandle(path, SQLITE_OPEN_READWRITE, password);
        result.reset(new Database(db, path));
        Transaction tx(*result);
        for (const QString& sql : schema)
            result->exec(sql);
        tx.commit();
    } catch (...) {
        result.reset();
        QFile::remove(path);
        throw;
    }
    return result;
}

void Database::exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    // sqlite3_exec runs every statement in the text in turn and stops at the first error. Its
    // message is allocated by SQLite and must be freed with sqlite3_free.
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString reason = message ? QString::fromUtf8(message) : lastError(m_db);
        sqlite3_free(message);
        throw DatabaseError(reason, sqlite3_extended_errcode(m_db));
    }
}

Statement Database::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement of the text is compiled, and any remaining text is ignored.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DatabaseError(lastError(m_db), rc);
    }
    return Statement(m_db, stmt);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

int Database::changes() const
{
    // Returns the number of rows changed by the most recent INSERT, UPDATE or DELETE on this
    // connection.
    return sqlite3_changes(m_db);
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db)
    : m_db(db)
{
    if (!db.inTransaction()) {
        // IMMEDIATE takes the write lock at once, so a conflicting writer fails here, after the
        // busy timeout, rather than partway through the work.
        db.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    } else {
        // The counter only grows, so savepoint names stay unique for the life of the connection:
        // the first nested transaction uses orvo_sp_1, the next orvo_sp_2.
        m_savepoint = QStringLiteral("orvo_sp_%1").arg(++db.m_savepoints);
        db.exec(QStringLiteral("SAVEPOINT %1;").arg(m_savepoint));
    }
}

Transaction::~Transaction()
{
    // A transaction that was neither committed nor rolled back, for example when an exception
    // unwinds past it, is rolled back here.
    if (m_open) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the engine already undid what it could.
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (m_savepoint.isEmpty())
        m_db.exec(QStringLiteral("COMMIT;"));
    else
        m_db.exec(QStringLiteral("RELEASE %1;").arg(m_savepoint));
    // The flag is cleared only after the statement succeeds, so after a failed COMMIT the
    // destructor still rolls back.
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // The flag is cleared first, so a rollback that throws is not tried again by the destructor.
    m_open = false;
    if (m_savepoint.isEmpty()) {
        // A failed statement may already have ended the transaction.
        if (m_db.inTransaction())
            m_db.exec(QStringLiteral("ROLLBACK;"));
    } else if (m_db.inTransaction()) {
        // ROLLBACK TO undoes the savepoint's work but leaves the savepoint on the stack, so
        // RELEASE then removes it.
        m_db.exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(m_savepoint));
    }
}

// --------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt)
    : m_db(db)
    , m_stmt(stmt)
{
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
{
    // Nulling the pointer makes the moved-from object's finalize a no-op.
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw DatabaseError(lastError(m_db), rc);
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is freed on return.
    // Parameter indexes start at 1, and each bind returns the statement so calls can be chained.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, bool value)
{
    check(sqlite3_bind_int(m_stmt, index, value ? 1 : 0));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString reason = lastError(m_db);
    const int code = sqlite3_extended_errcode(m_db);
    // The message and code are read first, then the reset readies the statement for another run
    // after the error.
    sqlite3_reset(m_stmt);
    throw DatabaseError(reason, code);
}

void Statement::run()
{
    // Steps through to the end, discarding any rows.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings sets every parameter back to NULL, so a reused statement never carries
    // the previous values.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

int Statement::columnIndex(const QString& name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        // The match ignores case, the first matching column wins, and -1 means no match.
        if (name.compare(QLatin1String(sqlite3_column_name(m_stmt, i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Statement::column(const QString& name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    // A NULL column gives a null QString. The byte count is taken after sqlite3_column_text,
    // because that text conversion can change it.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QByteArrayView();
    // The view points into SQLite's memory and stays valid only until the next step, reset or
    // finalize of the statement.
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

int Statement::integer(int column) const
{
    // A NULL column reads as 0.
    return sqlite3_column_int(m_stmt, column);
}

qint64 Statement::integer64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

}  // namespace orvo
