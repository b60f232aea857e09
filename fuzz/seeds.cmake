# Builds a seed folder per fuzz target from the shipped content and the driver scripts:
#   cmake -DSOURCE_DIR=<tree> -DSEED_DIR=<out> -P fuzz/seeds.cmake
# Large files are split into their records (one clip, one sound per seed), so that seeds
# fit the targets' input limits. The folder is rebuilt from scratch each time.
if(NOT SOURCE_DIR OR NOT SEED_DIR)
  message(FATAL_ERROR "seeds.cmake needs -DSOURCE_DIR and -DSEED_DIR")
endif()
set(content "${SOURCE_DIR}/content")
file(REMOVE_RECURSE "${SEED_DIR}")

function(copy_seeds target)
  file(MAKE_DIRECTORY "${SEED_DIR}/${target}")
  foreach(file ${ARGN})
    get_filename_component(name "${file}" NAME)
    file(COPY_FILE "${file}" "${SEED_DIR}/${target}/${name}")
  endforeach()
endfunction()

function(write_seed target name text)
  file(WRITE "${SEED_DIR}/${target}/${name}" "${text}")
endfunction()

# Whole files.
file(GLOB templates "${content}/templates/*.json")
copy_seeds(content_json "${content}/game_manager.json" "${content}/shop.json" ${templates})
file(GLOB levels "${content}/levels/*.json")
copy_seeds(level_file ${levels})
copy_seeds(catalogue "${content}/catalogue.json")
copy_seeds(remote_config "${content}/remote_config.json")
# A small glyph atlas: the baked one is megabytes.
copy_seeds(glyph_atlas "${SOURCE_DIR}/fuzz/seeds/glyph_atlas.glyphs")
write_seed(remote_config many.json "{\"AlwaysMeta\": 3, \"Cohort\": -2147483648, \"Big\": 2147483647}")
write_seed(remote_config bad.json "{\"AlwaysMeta\": 1.5}")

# One clip per seed.
file(MAKE_DIRECTORY "${SEED_DIR}/clip_file")
file(GLOB clip_files "${content}/clips/*.json")
foreach(file ${clip_files})
  get_filename_component(stem "${file}" NAME_WE)
  file(READ "${file}" text)
  string(JSON count LENGTH "${text}" clips)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON clip GET "${text}" clips ${i})
    write_seed(clip_file "${stem}_${i}.json" "${clip}")
  endforeach()
endforeach()

# One sound per seed, as a sounds file of its own.
file(MAKE_DIRECTORY "${SEED_DIR}/sound_file")
file(READ "${content}/sounds.json" text)
string(JSON count LENGTH "${text}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name MEMBER "${text}" ${i})
  string(JSON sound GET "${text}" "${name}")
  write_seed(sound_file "${name}.json" "{\"${name}\": ${sound}}")
endforeach()

# Driver requests, a few lines per seed, in the order the scripts send them; comments and
# expectations are left out.
file(MAKE_DIRECTORY "${SEED_DIR}/driver_lines")
file(GLOB scripts "${SOURCE_DIR}/tests/sim/scripts/*.jsonl")
foreach(script ${scripts})
  get_filename_component(stem "${script}" NAME_WE)
  file(STRINGS "${script}" lines REGEX "^[ \t]*{")
  set(chunk "")
  set(inChunk 0)
  set(index 0)
  foreach(line IN LISTS lines)
    string(APPEND chunk "${line}\n")
    math(EXPR inChunk "${inChunk} + 1")
    if(inChunk EQUAL 4)
      write_seed(driver_lines "${stem}_${index}.jsonl" "${chunk}")
      math(EXPR index "${index} + 1")
      set(chunk "")
      set(inChunk 0)
    endif()
  endforeach()
  if(NOT chunk STREQUAL "")
    write_seed(driver_lines "${stem}_${index}.jsonl" "${chunk}")
  endif()
endforeach()
