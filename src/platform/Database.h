// The program's database: one SQLCipher file. Values go into statements as
// bound parameters, never spliced into the SQL text; a failure of any
// operation is raised as DatabaseError carrying the engine's message.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace orvo {

class DatabaseError : public std::runtime_error {
public:
    // The engine's result code, when the engine raised it.
    explicit DatabaseError(const QString& message, int code = 0);
    QString message() const { return QString::fromUtf8(what()); }
    int code() const { return m_code; }
    // The engine refused a value or a row (a constraint, a value of the
    // wrong kind or size): the data's fault, not the store's.
    bool refusedData() const;
    // The file does not read as a database with the key it was opened with:
    // a wrong password, a password for a file without one (or none for a
    // file with one), or a file that is no database at all.
    bool keyRefused() const;

private:
    int m_code = 0;
};

class Statement;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; never creates one. An empty password means an
    // unencrypted file. A wrong key or a file that is not a database fails here.
    static std::unique_ptr<Database> open(const QString& path, const QString& password);
    // Creates a new file (which must not exist yet) and runs the schema's
    // statements in one transaction. Nothing is left behind on failure.
    static std::unique_ptr<Database> create(const QString& path, const QString& password, const QStringList& schema);

    QString path() const { return m_path; }

    void exec(const QString& sql);
    Statement prepare(const QString& sql);

    bool inTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    sqlite3* handle() const { return m_db; }

private:
    Database(sqlite3* db, QString path);
    static sqlite3* openHandle(const QString& path, int flags, const QString& password);

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_savepoints = 0;
    friend class Transaction;
};

// One unit of work. The outermost one is a real transaction; nested ones are
// savepoints, so a routine can be transactional both alone and inside a larger
// import. Destroying an uncommitted transaction rolls it back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& m_db;
    QString m_savepoint;  // empty for the outermost transaction
    bool m_open = true;
};

// One prepared SQL statement with bound parameters (1-based), stepped row by
// row; columns are read by position or by name. NULL reads as "" / 0 / false.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    Statement& bind(int index, const QString& value);
    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value);
    Statement& bindNull(int index);
    // Binds the arguments to parameters 1, 2, ... in order.
    template <typename... Args>
    Statement& bindAll(const Args&... args)
    {
        int index = 1;
        (bind(index++, args), ...);
        return *this;
    }

    // Advances to the next row; false once the statement is done.
    bool step();
    // Steps a statement that returns no rows.
    void run();
    // Ready to run again with new bindings.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The column's type as declared in its table ("TEXT", "INTEGER", ...).
    QString declaredType(int column) const;
    // Position of a named column (case-insensitive), -1 when there is none.
    int columnIndex(const QString& name) const;
    // Like columnIndex, but a missing column is an error.
    int column(const QString& name) const;

    bool isNull(int column) const;
    // The value is stored as a whole number (not as text, a fraction or NULL).
    bool isInteger(int column) const;
    QString text(int column) const;
    // The column's text as the database holds it (UTF-8), without a copy;
    // valid until the next step or reset.
    QByteArrayView utf8(int column) const;
    int integer(int column) const;
    qint64 integer64(int column) const;
    double real(int column) const;
    bool flag(int column) const { return integer64(column) != 0; }

    QString text(const QString& name) const { return text(column(name)); }
    int integer(const QString& name) const { return integer(column(name)); }
    double real(const QString& name) const { return real(column(name)); }
    bool flag(const QString& name) const { return flag(column(name)); }

private:
    friend class Database;
    Statement(sqlite3* db, sqlite3_stmt* stmt);
    void check(int rc) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace orvo
