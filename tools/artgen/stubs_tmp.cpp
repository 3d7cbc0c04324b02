#include "picture.h"
#include "bake.h"
namespace artgen {


void AddUi(Catalogue&) {}
void AddMap(Catalogue&) {}
std::vector<std::function<std::string()>> SoundJobs(const std::filesystem::path&) { return {}; }
}
