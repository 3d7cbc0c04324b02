/*
 * Defines an AddMap that adds nothing and a SoundJobs that returns no jobs.
 */
#include "picture.h"
#include "bake.h"
namespace artgen {



void AddMap(Catalogue&) {}
std::vector<std::function<std::string()>> SoundJobs(const std::filesystem::path&) { return {}; }
}
