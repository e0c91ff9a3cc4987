function hostile_batch(seed, calls, folder)
  % HOSTILE_BATCH  Makes `calls` malformed calls of the modules' commands, drawn from the seed:
  % each starts from a valid call and damages one to three of its arguments (class, size,
  % entries, sparsity, complexity, count). Before each call its text is written to
  % folder/calls.log and flushed, so that a process that dies or hangs names the call it was in.
  % A call the module refuses must leave every argument as it was; otherwise the call and the
  % changed argument are printed, and the process exits with status 2 after the last call.
  rand('state', seed);
  bases = hostile_bases(folder);
  log = fopen(fullfile(folder, sprintf('calls-%d.log', seed)), 'w');
  failures = 0;
  refusals = 0;
  for k = 1:calls
    b = bases{randi(numel(bases))};
    [args, nout] = damage(b.args, b.nout);
    text = describe_call(b.fn, args, nout);
    fprintf(log, '%s\n', text);
    fflush(log);
    before = cellfun(@deep_copy, args, 'UniformOutput', false);
    [refused, message] = attempt(b.fn, args, nout);
    if !refused
      continue;
    end
    refusals += 1;
    for t = 1:numel(args)
      if !isequaln(args{t}, before{t}) || !strcmp(class(args{t}), class(before{t}))
        fprintf(stderr, ['refused call changed its argument %d:\n  %s\n  message: %s\n', ...
                         '  before: %s\n  after:  %s\n'], ...
                t, text, message, describe(before{t}), describe(args{t}));
        failures += 1;
        break;
      end
    end
  end
  fclose(log);
  summary = fopen(fullfile(folder, 'summary'), 'w');
  fprintf(summary, '%d %d\n', calls, refusals);
  fclose(summary);
  if failures > 0
    exit(2);
  end
end

function [refused, message] = attempt(fn, args, nout)
  % A refusal is an error raised by the module itself (identifier "<module>:..."); an error the
  % host raises afterwards (too many outputs asked for) follows a call that ran.
  refused = false;
  message = '';
  try
    out = cell(1, nout);
    if nout == 0
      feval(fn, args{:});
    else
      [out{:}] = feval(fn, args{:});
    end
  catch err
    refused = strncmp(err.identifier, [fn, ':'], numel(fn) + 1);
    message = err.message;
  end
end

function [args, nout] = damage(args, nout)
  for n = 1:randi(3)
    switch randi(12)
      case 1  % fewer inputs
        args = args(1:randi(numel(args) + 1) - 1);
      case 2  % one more input
        args{end + 1} = hostile_value();
      case 3
        nout = randi(3) - 1;
      otherwise
        if isempty(args)
          continue;
        end
        t = randi(numel(args));
        if t == 1 && numel(args) > 1 && randi(8) > 1
          t = randi(numel(args) - 1) + 1;  % the command name is damaged less often
        end
        args{t} = damage_value(args{t});
    end
  end
end

function x = damage_value(x)
  switch randi(10)
    case 1
      x = hostile_value();
    case {2, 3, 4}
      x = damage_entry(x);
    case 5  % a prefix, possibly empty
      if isnumeric(x) || islogical(x) || ischar(x)
        x = x(1:randi(numel(x) + 1) - 1);
      end
    case 6
      x = recast(x);
    case 7
      if (isnumeric(x) || islogical(x)) && ndims(x) == 2
        x = sparse(double(x));
      end
    case 8
      if isnumeric(x) && !issparse(x)
        x = complex(double(x), 1);
      end
    case 9
      if isnumeric(x) || islogical(x) || ischar(x)
        x = x.';
      end
    otherwise
      if isnumeric(x) || ischar(x)
        x = [x(:); x(:)];
      end
  end
end

function x = damage_entry(x)
  % One entry (of the array, or of a field of the structure) set to a hostile number.
  if isstruct(x) && numel(x) == 1
    f = fieldnames(x);
    name = f{randi(numel(f))};
    x.(name) = damage_entry(x.(name));
  elseif (isnumeric(x) || islogical(x)) && !isempty(x)
    v = hostile_number();
    if isinteger(x) || islogical(x)
      v = double(intmin('int32')) * (v < -2^31) + v * (abs(v) <= 2^31) + ...
          double(intmax('int32')) * (v > 2^31);
      if isnan(v)
        v = 0;
      end
      if islogical(x)
        v = v != 0;
      end
    end
    x(randi(numel(x))) = v;
  end
end

function x = recast(x)
  classes = {'double', 'int32', 'int64', 'int8', 'uint32', 'single', 'logical'};
  c = classes{randi(numel(classes))};
  if !(isnumeric(x) || islogical(x) || ischar(x))
    return;
  end
  if strcmp(c, 'logical') && (ischar(x) || any(isnan(x(:))))
    return;
  end
  if iscomplex(x) && !any(strcmp(c, {'double', 'single'}))
    return;
  end
  x = feval(c, full(x));
end

function v = hostile_number()
  numbers = [0 -1 1 2 3 5 7 8 24 -2 300 2^31-1 -2^31 2^31 2^32 2^24+1 1e9 -1e9 0.5 -0.5 ...
             NaN Inf -Inf 1e300 2^53+1];
  v = numbers(randi(numel(numbers)));
end

function x = hostile_value()
  values = {[], zeros(0, 3), 'text', 'asmsparse', {1}, struct('a', 1), int8([1 2 3]), ...
            int64([1 2 3]), single([1 2]), true(2), 1 + 2i, sparse([1 0 2]), ...
            sparse(logical([1 0])), 1:5, int32(-1), int32([]), uint8(7), hostile_number(), ...
            int32(hostile_number()), rand(3), -ones(2, 4), char([97 0 98])};
  x = values{randi(numel(values))};
end

function text = describe_call(fn, args, nout)
  parts = cellfun(@describe, args, 'UniformOutput', false);
  outs = '';
  if nout > 0
    outs = ['[', strjoin(arrayfun(@(k) sprintf('o%d', k), 1:nout, 'UniformOutput', false), ', '), '] = '];
  end
  text = sprintf('%s%s(%s)', outs, fn, strjoin(parts, ', '));
end

function s = describe(x)
  % Octave text that rebuilds x.
  if iscell(x)
    s = sprintf('reshape({%s}, %s)', strjoin(cellfun(@describe, x(:)', 'UniformOutput', false), ', '), mat2str(size(x)));
  elseif isstruct(x)
    f = fieldnames(x);
    pairs = cellfun(@(name) sprintf('''%s'', {%s}', name, describe(x.(name))), f', 'UniformOutput', false);
    s = sprintf('struct(%s)', strjoin(pairs, ', '));
  elseif ischar(x) && rows(x) == 1 && all(x >= ' ' & x <= '~')
    s = ["'", strrep(x, "'", "''"), "'"];
  elseif ischar(x)
    s = sprintf('char(%s)', mat2str(double(x)));
  elseif issparse(x)
    s = sprintf('sparse(%s)', describe(full(x)));
  elseif isempty(x)
    s = sprintf('zeros(%d, %d, ''%s'')', rows(x), columns(x), class(x));
    if islogical(x)
      s = sprintf('false(%d, %d)', rows(x), columns(x));
    end
  elseif isnumeric(x) || islogical(x)
    s = mat2str(x, 17, 'class');
  else
    s = sprintf('<%s>', class(x));
  end
end
