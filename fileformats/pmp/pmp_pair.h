// Replacing a ".pmi"/".pmibin" pair with one rename. A save (and an auto-save pass) writes its block file
// under a fresh name, "<pmibin>.~<id>" with id the pair identifier in hex, and commits it to disk; then it
// links the description in place as "<pmi>.~<old id>" so the previous pair stays whole, and renames the new
// description over "<pmi>": that rename is the switch. Last it renames the block file over "<pmibin>" and
// removes what the previous pair left. A save stopped at any moment leaves, at the fixed names or beside
// them, the previous complete pair or the new one; FindPMIPair says which files make it up and
// RecoverPMIPair puts it back at the fixed names. Stored files keep the format they always had.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vuvo {

// The name of the piece of path (a ".pmi" or ".pmibin") that belongs to the pair of identifier id.
std::u16string PMIPairPiece(const std::u16string& path, const std::array<uint8_t, 16>& id);

struct TPMIPair {
    std::u16string pmi, pmibin;
};

// The newest complete pair: the description at pmiPath with the block file it names by identifier and
// length (at pmibinPath, or the piece its save wrote); failing that, the previous description kept beside
// it with its blocks. Only the description's root attributes and the block file's first record are read;
// the reader checks the rest. False when no complete pair is there.
bool FindPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath, TPMIPair* pair);

// Puts the pair FindPMIPair finds at pmiPath and pmibinPath and removes the pieces saves left beside them.
// True when a complete pair is at the fixed names afterwards.
bool RecoverPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath);

// ---- The writer's side ---------------------------------------------------------------------------------
// Fresh random identifier.
void NewPMIPairId(std::array<uint8_t, 16>* id);
// The identifier and recorded block length of the description at pmiPath; false when it has none.
bool ReadPMIPairId(const std::u16string& pmiPath, std::string* hexId, uint64_t* binLength);
// The switch: blocks (the committed piece of id) becomes the pair's with xml at pmiPath. False, with the
// previous pair whole at the fixed names, when the description could not be put in place; true once it
// is, even when the block file could not be renamed to its fixed name (FindPMIPair still finds it).
bool CommitPMIPair(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::string& xml,
                   const std::array<uint8_t, 16>& id);
// Removes the pieces beside the pair that do not belong to the pair of identifier keepHex ("" keeps none).
void RemovePMIPairPieces(const std::u16string& pmiPath, const std::u16string& pmibinPath, const std::string& keepHex);

}  // namespace vuvo
