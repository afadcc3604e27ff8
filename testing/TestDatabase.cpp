#include "TestDatabase.h"

#include "Dates.h"
#include "ServerConnection.h"
#include "TDatabase.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace testdb {

namespace {

// Copies a whole SQLite database from one handle to another; false when it
// could not.
bool copyHandle(sqlite3 *source, sqlite3 *target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
}

// What an image depends on: the scripts of its folders, and the stand-in
// library that translated and ran them.
std::string imageKey(const std::vector<std::string> &folders)
{
    std::ostringstream all;
    for (const std::string &folder : folders) {
        std::vector<std::filesystem::path> scripts;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".sql")
                scripts.push_back(entry.path());
        std::sort(scripts.begin(), scripts.end());
        all << folder;
        for (const auto &script : scripts)
            all << script.filename().string() << '\n' << std::ifstream(script).rdbuf();
    }
    Dl_info library{};
    struct stat built
    {
    };
    if (dladdr(reinterpret_cast<void *>(&dbserver::Server::openMemory), &library) && library.dli_fname &&
        stat(library.dli_fname, &built) == 0)
        all << built.st_mtime << ':' << built.st_size;
    std::ostringstream key;
    key << std::hex << std::hash<std::string>{}(all.str());
    return key.str();
}

// Saved under a name of its own, then renamed: a process reading the image
// sees a whole one or none.
void saveImage(const dbserver::Server &server, const std::filesystem::path &file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::path partial = file;
    partial += "." + std::to_string(getpid()) + ".partial";
    sqlite3 *raw = nullptr;
    const bool opened = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                        nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> target(raw, &sqlite3_close);
    const bool copied = opened && copyHandle(server.admin(), target.get());
    target.reset();
    if (copied)
        std::filesystem::rename(partial, file, ignored);
    std::filesystem::remove(partial, ignored);
}

// The schema scripts are translated and run once per process; each fixture
// starts from a copy of the result, so its set-up does not grow with the
// number of tables. With BOLETIM_TEST_IMAGE_DIR (ctest sets it to a folder
// of the build) the result is also kept on disk, keyed by what it depends
// on, so the test processes of a run build it once between them.
// BOLETIM_TEST_SCHEMA_DIR names another folder of scripts
// (scripts/measure-build.sh times a set-up over a larger generated schema).
std::shared_ptr<dbserver::Server> loadSchemaImage()
{
    const char *folderSetting = std::getenv("BOLETIM_TEST_SCHEMA_DIR");
    const std::string folder =
        folderSetting && *folderSetting ? folderSetting : dbserver::Server::schemaFolder();
    const char *imageDir = std::getenv("BOLETIM_TEST_IMAGE_DIR");
    if (!imageDir || !*imageDir) {
        auto server = dbserver::Server::openMemory();
        server->runScriptFolder(folder);
        return server;
    }
    const std::filesystem::path file =
        std::filesystem::path(imageDir) / ("schema-" + imageKey({folder}) + ".db");
    if (std::filesystem::exists(file))
        if (auto saved = dbserver::Server::openMemoryCopyOfFile(file.string()))
            return saved;
    auto server = dbserver::Server::openMemory();
    server->runScriptFolder(folder);
    saveImage(*server, file);
    return server;
}

// The schema with the fixture's account and tables in it, made once per
// account and tables: hashing a password is slow on purpose, and DDL makes
// every session read the whole schema again.
const dbserver::Server &accountImage(const std::string &user, const std::string &password,
                                     const std::string &tables)
{
    static std::mutex mutex;
    static std::shared_ptr<dbserver::Server> schema;
    static std::map<std::tuple<std::string, std::string, std::string>, std::shared_ptr<dbserver::Server>>
        accounts;
    std::lock_guard lock(mutex);
    if (!schema)
        schema = loadSchemaImage();
    std::shared_ptr<dbserver::Server> &image = accounts[{user, password, tables}];
    if (!image) {
        auto server = dbserver::Server::openMemoryCopyOf(*schema);
        server->createUser(user, password);
        if (!tables.empty())
            server->runScript(tables);
        image = std::move(server);
    }
    return *image;
}

// Where the demo image is kept: the folder ctest names, else the build's.
std::filesystem::path demoImagePath()
{
    const char *imageDir = std::getenv("BOLETIM_TEST_IMAGE_DIR");
    const std::filesystem::path folder = imageDir && *imageDir ? imageDir : BOLETIM_DEFAULT_IMAGE_DIR;
    return folder /
           ("demo-" + imageKey({dbserver::Server::schemaFolder(), dbserver::Server::demoFolder()}) + ".db");
}

// Made under a name of its own, then renamed, as the schema image is.
void createDemoImage(const std::filesystem::path &file)
{
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::path partial = file;
    partial += "." + std::to_string(getpid()) + ".partial";
    std::filesystem::remove(partial, ignored);
    dbserver::Server::createDemoWithTestHashes(partial.string(), DemoPassword);
    // Out of WAL mode, which an in-memory copy cannot keep (a file copy
    // goes back into it when the server opens it).
    sqlite3 *raw = nullptr;
    const bool opened = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> image(raw, &sqlite3_close);
    if (!opened || sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw dbserver::OracleError(20001, "ORA-20001: cannot make the demo image: " +
                                               std::string(raw ? sqlite3_errmsg(raw) : "out of memory"));
    image.reset();
    std::filesystem::rename(partial, file);
}

// The demo image in memory, read once per process from its file.
const dbserver::Server &demoMemoryImage()
{
    static std::mutex mutex;
    static std::shared_ptr<dbserver::Server> image;
    std::lock_guard lock(mutex);
    if (!image) {
        image = dbserver::Server::openMemoryCopyOfFile(demoImageFile());
        if (!image)
            throw dbserver::OracleError(20001, "ORA-20001: cannot read the demo image " + demoImageFile());
    }
    return *image;
}

} // namespace

std::string demoImageFile()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::filesystem::path file = demoImagePath();
    if (!std::filesystem::exists(file))
        createDemoImage(file);
    return file.string();
}

std::shared_ptr<dbserver::Server> openDemo()
{
    return dbserver::Server::openMemoryCopyOf(demoMemoryImage());
}

void copyDemoFile(const std::string &path)
{
    const std::filesystem::path target(path);
    std::filesystem::copy_file(demoImageFile(), target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

void prepareImages()
{
    loadSchemaImage();
    demoImageFile();
}

dbserver::Value num(double n)
{
    return dbserver::Value::fromNumber(n);
}
dbserver::Value text(std::string s)
{
    return dbserver::Value::fromText(std::move(s));
}
dbserver::Value date(int year, int month, int day, int hour, int minute, int second)
{
    return dbserver::Value::fromDate(dbserver::dayNumber({year, month, day, hour, minute, second}));
}

TestDatabase::TestDatabase(std::string user, std::string password)
    : TestDatabase(FixtureTables{}, std::move(user), std::move(password))
{}

TestDatabase::TestDatabase(const FixtureTables &tables, std::string user, std::string password)
    : server_(dbserver::Server::openMemoryCopyOf(accountImage(user, password, tables.script))),
      user_(std::move(user))
{
    connection_ = server_->connect(user_, password);
}

dbserver::ServerConnection &TestDatabase::session()
{
    return static_cast<dbserver::ServerConnection &>(*connection_);
}

void TestDatabase::adopt(TDatabase &database)
{
    database.SetHandle(TDatabase::MakeHandle(connection_));
}

void TestDatabase::addUser(const std::string &user, const std::string &password)
{
    server_->createUser(user, password);
}

std::shared_ptr<dbserver::Connection> TestDatabase::connect(const std::string &user,
                                                            const std::string &password)
{
    return server_->connect(user, password);
}

TestDatabase &TestDatabase::insert(const std::string &table, std::initializer_list<Column> columns)
{
    std::string names, markers;
    for (const auto &[name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        markers += (markers.empty() ? ":" : ", :") + name;
    }
    auto statement =
        connection_->prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")");
    for (const auto &[name, value] : columns)
        statement->bind(name, value);
    statement->execute();
    return *this;
}

TestDatabase &TestDatabase::insertRows(const std::string &table, const std::vector<std::string> &columns,
                                       int count, const std::function<Row(int)> &row)
{
    std::string names, markers;
    for (const std::string &name : columns) {
        names += (names.empty() ? "" : ", ") + name;
        markers += (markers.empty() ? ":" : ", :") + name;
    }
    auto statement =
        connection_->prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")");
    const bool ownTransaction = !connection_->inTransaction();
    if (ownTransaction)
        connection_->begin();
    try {
        for (int i = 0; i < count; ++i) {
            const Row values = row(i);
            if (values.size() != columns.size())
                throw std::invalid_argument("insertRows: row " + std::to_string(i) + " of " + table +
                                            " has " + std::to_string(values.size()) + " values for " +
                                            std::to_string(columns.size()) + " columns");
            for (std::size_t c = 0; c < columns.size(); ++c)
                statement->bind(columns[c], values[c]);
            statement->execute();
        }
    } catch (...) {
        if (ownTransaction)
            connection_->rollback();
        throw;
    }
    if (ownTransaction)
        connection_->commit();
    return *this;
}

std::int64_t TestDatabase::exec(const std::string &sql, std::initializer_list<Column> params)
{
    auto statement = connection_->prepare(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    while (statement->next()) {
    }
    return statement->rowsAffected();
}

dbserver::Value TestDatabase::value(const std::string &sql, std::initializer_list<Column> params)
{
    auto statement = connection_->prepare(sql);
    for (const auto &[name, value] : params)
        statement->bind(name, value);
    statement->execute();
    if (!statement->next())
        return dbserver::Value::null();
    dbserver::Value v = statement->value(0);
    while (statement->next()) {
    }
    return v;
}

std::int64_t TestDatabase::count(const std::string &table, const std::string &where)
{
    const dbserver::Value v =
        value("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    return static_cast<std::int64_t>(v.number);
}

void TestDatabase::setClock(int year, int month, int day, int hour, int minute, int second)
{
    server_->setClock(dbserver::dayNumber({year, month, day, hour, minute, second}));
}

void TestDatabase::setCompany(double company)
{
    session().session().company = company;
}

void TestDatabase::setProgram(const std::string &program, const dbserver::ProgramRights &rights)
{
    std::string upper = program;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    server_->setProgramRights(user_, upper, rights);
    session().setProgram(upper);
}

} // namespace testdb
