// corvel-record add FILE --name N --balance CENTS [--id ID] [--session-material M]
//
// Writes the user's record of a Corvel record file: the balance in cents in field 1 and
// the session material in field 3. An existing record of that name gets the new fields.
#include <cstdio>
#include <string>
#include <vector>

#include "corvel/casino/wire/RecordFile.h"

namespace {

// Returns 2 so that a caller can pass it on as the exit status of a bad command line; 1 is kept
// for a record file that could not be changed.
int Usage()
{
    std::fprintf(stderr,
                 "usage: corvel-record add FILE --name N --balance CENTS [--id ID] [--session-material M]\n");
    return 2;
}

// Takes one to nine digits and nothing else, so at most 999999999, which fits a 32-bit int.
// "12.50" and "-5" are refused.
bool Digits(const std::string& s)
{
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || args[0] != "add")
        return Usage();
    const std::string file = args[1];
    std::string name, balance, id = "1000", material;
    // An option is a key and its value, hence the step of 2. A repeated key keeps its last value.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return Usage();
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        if (key == "--name")
            name = value;
        else if (key == "--balance")
            balance = value;
        else if (key == "--id")
            id = value;
        else if (key == "--session-material")
            material = value;
        else
            return Usage();
    }
    // The array counts from 0 and UpdateField from 1, so kFields[2] holds the width of field 3.
    if (name.empty() || name.size() > static_cast<size_t>(corvel::record::kKey.width) || !Digits(balance) ||
        id.size() > static_cast<size_t>(corvel::record::kUserId.width) ||
        material.size() > static_cast<size_t>(corvel::record::kFields[2].width)) {
        std::fprintf(stderr, "corvel-record: a name of 1 to %d characters and a balance of whole cents\n",
                     corvel::record::kKey.width);
        return 2;
    }
    corvel::CRecordFile records(file);
    // The id is not written on this path, so --id changes nothing for an existing record, and
    // leaving out --session-material puts an empty text in field 3.
    if (!records.FindId(name).empty()) {
        if (records.UpdateField(name, balance, 1) != 1 || records.UpdateField(name, material, 3) != 1) {
            std::fprintf(stderr, "corvel-record: cannot update %s\n", file.c_str());
            return 1;
        }
        return 0;
    }
    if (records.Create(name, id, balance, "", material) != 1) {
        std::fprintf(stderr, "corvel-record: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
