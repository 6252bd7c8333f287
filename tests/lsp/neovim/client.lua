-- karvo-lsp driven by Neovim's own language client, as Neovim 0.7 has it:
-- starts the server on a workspace folder, opens files of it, asks at known
-- names for definitions, references, document symbols and the call
-- hierarchy both ways, edits a line the way a user would, asks again, and
-- writes every answer as a line of text.
-- It ends with exit status 0 when each request was answered in time and the
-- server ended with status 0 after shutdown; the text is compared by
-- tests/lsp/neovim/run.
--
-- usage: KARVO_LSP=SERVER KARVO_WORKSPACE=FOLDER KARVO_RECEIVED=FILE \
--          nvim --headless --clean -c 'luafile client.lua'

local server = assert(os.getenv('KARVO_LSP'), 'KARVO_LSP names no server')
local workspace = assert(os.getenv('KARVO_WORKSPACE'), 'KARVO_WORKSPACE names no folder')
local received_file = assert(os.getenv('KARVO_RECEIVED'), 'KARVO_RECEIVED names no file')

local timeout_ms = 10000

local received = {}
local failed = false
-- The server's exit status, once it has ended.
local server_exit
-- The buffers of the files opened, by their names in the workspace.
local buffers = {}

local function write(line)
  table.insert(received, line)
end

local function fail(line)
  write(line)
  failed = true
end

-- A file of the workspace by its path there, and back.
local function path_in_workspace(file)
  return workspace .. '/' .. file
end

local function name_in_workspace(uri)
  local path = vim.uri_to_fname(uri)
  local prefix = workspace .. '/'
  if path:sub(1, #prefix) == prefix then
    return path:sub(#prefix + 1)
  end
  return path
end

-- Positions as the protocol gives them, line:character counted from 0.
local function position_text(position)
  return position.line .. ':' .. position.character
end

local function range_text(range)
  return position_text(range.start) .. '-' .. position_text(range['end'])
end

local function location_text(uri, range)
  return name_in_workspace(uri) .. ' ' .. range_text(range)
end

-- Starts the server and waits for the answer to initialize.
local function start_server()
  local client_id = vim.lsp.start_client({
    name = 'karvo-lsp',
    cmd = { server },
    root_dir = workspace,
    on_exit = function(code)
      server_exit = code
    end,
  })
  assert(client_id, 'the server did not start: ' .. server)
  local client = vim.lsp.get_client_by_id(client_id)
  vim.wait(timeout_ms, function()
    return client.initialized or server_exit ~= nil
  end, 10)
  assert(server_exit == nil, 'the server ended with status ' .. tostring(server_exit))
  assert(client.initialized, 'no answer to initialize')
  return client
end

-- Opens a file of the workspace in a buffer the client follows: the client
-- sends didOpen with the buffer's text.
local function open(client, file)
  local bufnr = vim.fn.bufadd(path_in_workspace(file))
  vim.fn.bufload(bufnr)
  assert(vim.lsp.buf_attach_client(bufnr, client.id), 'the client did not attach to ' .. file)
  return bufnr
end


-- Where a word first stands on a line (counted from 0) of a file, as the
-- protocol gives positions: its character in UTF-16 code units.
local function place_of(file, line, word)
  local text = vim.api.nvim_buf_get_lines(buffers[file], line, line + 1, true)[1]
  local byte =
    assert(text:find(word, 1, true), word .. ' is not on line ' .. line .. ' of ' .. file)
  return {
    textDocument = { uri = vim.uri_from_bufnr(buffers[file]) },
    position = { line = line, character = vim.str_utfindex(text, byte - 1) },
  }
end

-- Whether the request was answered with a result, and the result (nil for
-- null); a request not answered, or answered with an error, is written so.
local function ask(client, bufnr, method, params, question)
  local answers, why = vim.lsp.buf_request_sync(bufnr, method, params, timeout_ms)
  local answer = answers and answers[client.id]
  if not answer then
    fail(question .. ': no answer (' .. tostring(why) .. ')')
    return false
  end
  if answer.error then
    fail(question .. ': error ' .. tostring(answer.error.code) .. ' '
      .. tostring(answer.error.message))
    return false
  end
  if answer.result == vim.NIL then
    return true, nil
  end
  return true, answer.result
end

-- A definition is one location, a list of them or of location links.
local function locations_of(result)
  if result == nil then
    return {}
  end
  if result.uri or result.targetUri then
    result = { result }
  end
  local lines = {}
  for _, location in ipairs(result) do
    if location.targetUri then
      table.insert(lines, location_text(location.targetUri, location.targetSelectionRange))
    else
      table.insert(lines, location_text(location.uri, location.range))
    end
  end
  table.sort(lines)
  return lines
end

local function write_locations(question, result)
  local lines = locations_of(result)
  if #lines == 0 then
    write(question .. ' -> none')
  end
  for _, line in ipairs(lines) do
    write(question .. ' -> ' .. line)
  end
end

local function question_text(method, file, line, word)
  return method .. ' ' .. file .. ' ' .. line .. ' ' .. word
end

local function definition(client, file, line, word)
  local question = question_text('definition', file, line, word)
  local answered, result =
    ask(client, buffers[file], 'textDocument/definition', place_of(file, line, word), question)
  if answered then
    write_locations(question, result)
  end
end

local function references(client, file, line, word, with_declaration)
  local params = place_of(file, line, word)
  params.context = { includeDeclaration = with_declaration }
  local question = question_text('references', file, line, word)
  if with_declaration then
    question = question .. ' with declaration'
  end
  local answered, result = ask(client, buffers[file], 'textDocument/references', params, question)
  if answered then
    write_locations(question, result)
  end
end

local function write_symbols(symbols, indent)
  for _, symbol in ipairs(symbols) do
    write(indent .. symbol.name .. ' ' .. vim.lsp.protocol.SymbolKind[symbol.kind] .. ' '
      .. tostring(symbol.detail) .. ' ' .. range_text(symbol.range)
      .. ' name ' .. range_text(symbol.selectionRange))
    write_symbols(symbol.children or {}, indent .. '  ')
  end
end

local function document_symbols(client, file)
  local question = 'documentSymbol ' .. file
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffers[file]) } }
  local answered, result =
    ask(client, buffers[file], 'textDocument/documentSymbol', params, question)
  if answered then
    write(question)
    write_symbols(result or {}, '  ')
  end
end

-- A call into or out of a procedure, with its call sites, the fromRanges: in
-- the caller's file for incoming calls, in the item's for outgoing ones.
local function calls_text(direction, other, from_ranges)
  local sites = {}
  for _, range in ipairs(from_ranges) do
    table.insert(sites, range_text(range))
  end
  table.sort(sites)
  return direction .. ' ' .. other.name .. ' ' .. location_text(other.uri, other.selectionRange)
    .. ' at ' .. table.concat(sites, ' ')
end

local function write_calls(question, calls, direction, side)
  local lines = {}
  for _, call in ipairs(calls) do
    table.insert(lines, question .. ' ' .. calls_text(direction, call[side], call.fromRanges))
  end
  table.sort(lines)
  if #lines == 0 then
    write(question .. ' ' .. direction .. ' none')
  end
  for _, line in ipairs(lines) do
    write(line)
  end
end

local function call_hierarchy(client, file, line, word)
  local question = question_text('callHierarchy', file, line, word)
  if not client.server_capabilities.callHierarchyProvider then
    write(question .. ': skipped, the server announces no callHierarchyProvider')
    return
  end
  local bufnr = buffers[file]
  local answered, items =
    ask(client, bufnr, 'textDocument/prepareCallHierarchy', place_of(file, line, word), question)
  if not answered then
    return
  end
  items = items or {}
  if #items == 0 then
    write(question .. ' -> none')
  end
  for _, item in ipairs(items) do
    local about =
      question .. ' -> ' .. item.name .. ' ' .. location_text(item.uri, item.selectionRange)
    write(about)
    local incoming_answered, incoming =
      ask(client, bufnr, 'callHierarchy/incomingCalls', { item = item }, about)
    if incoming_answered then
      write_calls(about, incoming or {}, 'from', 'from')
    end
    local outgoing_answered, outgoing =
      ask(client, bufnr, 'callHierarchy/outgoingCalls', { item = item }, about)
    if outgoing_answered then
      write_calls(about, outgoing or {}, 'to', 'to')
    end
  end
end

-- Replaces the first text on a line of a buffer by another, as typing
-- would: the client sends the change as a range of the line.
local function replace(file, line, old, new)
  local bufnr = buffers[file]
  local text = vim.api.nvim_buf_get_lines(bufnr, line, line + 1, true)[1]
  local first = assert(text:find(old, 1, true), old .. ' is not on line ' .. line .. ' of ' .. file)
  vim.api.nvim_buf_set_text(bufnr, line, first - 1, line, first - 1 + #old, { new })
  write('edit ' .. file .. ' ' .. line .. ' ' .. old .. ' -> ' .. new)
end

-- Stops the server through shutdown and exit and waits for it to end.
local function stop_server(client)
  client.stop()
  if not vim.wait(timeout_ms, function()
    return server_exit ~= nil
  end, 10) then
    fail('the server did not end after shutdown and exit')
    return
  end
  write('server exit status ' .. server_exit)
  if server_exit ~= 0 then
    failed = true
  end
end

local function session()
  local client = start_server()
  for _, file in ipairs({ 'LEDGER.PL1', 'accounts.pli', 'display.pli' }) do
    buffers[file] = open(client, file)
  end

  -- Calls across files, a call whose name is on the line after its CALL, a
  -- call after a character that takes two bytes in UTF-8 and one UTF-16
  -- unit, and a call of an external procedure the workspace does not hold.
  definition(client, 'LEDGER.PL1', 10, 'DISPLAY_LINE')
  definition(client, 'LEDGER.PL1', 14, 'POST_TOTAL')
  definition(client, 'accounts.pli', 10, 'warn_overdraft')
  definition(client, 'LEDGER.PL1', 7, 'OPEN_ACCOUNT')
  references(client, 'display.pli', 0, 'Display_Line', true)
  references(client, 'accounts.pli', 17, 'warn_overdraft', false)
  document_symbols(client, 'LEDGER.PL1')
  document_symbols(client, 'accounts.pli')
  -- A procedure that calls itself and is called from three others, and one
  -- that no code calls.
  call_hierarchy(client, 'display.pli', 0, 'Display_Line')
  call_hierarchy(client, 'LEDGER.PL1', 1, 'LEDGER')

  -- The unsaved text is what counts: the call moves to another procedure.
  -- The client holds a buffer's changes back a little and sends them at the
  -- latest with the next request about that buffer, which comes first here.
  replace('accounts.pli', 10, 'warn_overdraft(balance)', "display_line('OVERDRAWN')")
  references(client, 'accounts.pli', 17, 'warn_overdraft', false)
  references(client, 'display.pli', 0, 'Display_Line', false)

  stop_server(client)
end

vim.opt.swapfile = false
local ran, why = pcall(session)
if not ran then
  fail('the session stopped: ' .. tostring(why))
end
vim.fn.writefile(received, received_file)
vim.cmd('cquit ' .. (failed and 1 or 0))
